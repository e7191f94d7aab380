#!/usr/bin/env bash
# SIGTERM and SIGINT while `life` starts end it with 0, as at any later moment: at the
# instant it starts the window system, and at moments spread over its first 100 ms.
#   start_signal_test.sh LIFE_BINARY RAISE_AT_SDL_INIT_LIBRARY
# Exit 0 passed, 1 failed, 77 skipped (no Xvfb on this machine).
set -u
life=$(realpath "$1")
shim=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
if ! command -v Xvfb >/dev/null; then
    echo "SKIP: Xvfb is not installed (scripts/install-deps test installs it)"
    exit 77
fi
source "$here/x_session.sh"
work=$(mktemp -d)
trap 'xs_stop_display; rm -rf "$work"' EXIT
xs_start_display "$work" || exit 1
passed=0
failed=0
report() {  # report DESCRIPTION STATUS
    if [[ $2 == 0 ]]; then
        echo "ok: $1"
        passed=$((passed + 1))
    else
        echo "FAILED: $1: exit status $2, not 0"
        sed 's/^/  stderr: /' "$work/life.err" | head -20
        failed=$((failed + 1))
    fi
}

# finish_life: waits up to 15 s for life; its status in `status`, or "none" on time-out.
finish_life() {
    if xs_wait_exit 15; then status=$XS_RC; else status=none; kill -KILL "$LIFE_PID"; wait "$LIFE_PID" 2>/dev/null; fi
}

# Each start with SIGINT and SIGTERM at their defaults, as from a terminal, whatever this
# test's caller ignores.
# The signal raised inside the program the moment it starts SDL. A sanitizer runtime
# must come first among the libraries; the preloaded one is only a test's, so it may not.
for signal in TERM INT; do
    for run in 1 2 3; do
        (trap - EXIT; cd "$work" && exec env --default-signal=INT,TERM RAISE_AT_SDL_INIT=$signal \
            LD_PRELOAD="$shim ${LIFE_TEST_PRELOAD:-}" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
            "$life" >"$work/life.out" 2>"$work/life.err") &
        LIFE_PID=$!
        finish_life
        report "SIG$signal as the window system starts ends life with 0 (start $run)" "$status"
    done
done

# caught PID SIGNAL_NUMBER: the process has a handler for the signal.
caught() {
    local line
    while read -r line; do
        [[ $line == SigCgt:* ]] && { ((0x${line#SigCgt:?} >> ($2 - 1) & 1)); return; }
    done <"/proc/$1/status"
    return 1
}
# From outside: as soon as the process can catch the signal, then later and later into
# the start (SDL, the window, the renderer, the first picture).
for signal in TERM INT; do
    number=$([[ $signal == TERM ]] && echo 15 || echo 2)
    for delay in 0 0.005 0.01 0.02 0.04 0.08; do
        (trap - EXIT; cd "$work" &&
            exec env --default-signal=INT,TERM LD_PRELOAD="${LIFE_TEST_PRELOAD:-}" "$life" >"$work/life.out" 2>"$work/life.err") &
        LIFE_PID=$!
        # The shell's own handlers until it has become life.
        for ((i = 0; i < 100000; i++)); do [[ /proc/$LIFE_PID/exe -ef $life ]] && break; done
        for ((i = 0; i < 100000; i++)); do caught "$LIFE_PID" "$number" 2>/dev/null && break; done
        [[ $delay != 0 ]] && sleep "$delay"
        kill -"$signal" "$LIFE_PID"
        finish_life
        report "SIG$signal ${delay}s after life can catch it ends life with 0" "$status"
    done
done

echo "start signals: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
