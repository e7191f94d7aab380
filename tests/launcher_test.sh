#!/usr/bin/env bash
# The README's run command as a newcomer types it: `./run --version` and `./run --help`
# print only what `life` prints, and a plain `./run` opens the window under a private X
# display. Run from the checkout by .ci/run.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tests/platform/window/x_session.sh"
work=$(mktemp -d)
trap 'xs_stop_display; rm -rf "$work"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }

out=$("$root/run" --version 2>"$work/err")
status=$?
[[ $status -eq 0 ]] || fail "./run --version exits $status: $(cat "$work/err")"
[[ "$out" =~ ^life\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "./run --version printed '$out', not only life's version line"
[[ $status -eq 0 && "$out" =~ ^life ]] && echo "ok: ./run --version prints '$out'"

out=$("$root/run" --help 2>"$work/err")
[[ $? -eq 0 && "$out" == usage:\ life* ]] && echo "ok: ./run --help" || fail "./run --help: '$out' $(cat "$work/err")"

[[ -s "$root/build/run.log" ]] && echo "ok: the build's output went to build/run.log" ||
    fail "build/run.log is missing or empty"

if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
    fail "Xvfb and xdotool are needed (scripts/install-deps test)"
elif xs_start_display "$work" && xs_start_life "$root/run"; then
    echo "ok: ./run opened the window '$XS_TITLE'"
    kill -TERM "$LIFE_PID"
    if xs_wait_exit 10; then
        [[ $XS_RC -eq 0 ]] && echo "ok: life ended with 0 on SIGTERM" || fail "life ended with $XS_RC"
    else
        fail "life did not end after SIGTERM"
    fi
    [[ ! -s "$work/life.out" ]] || fail "./run printed on standard output: $(head -3 "$work/life.out")"
else
    fail "./run did not open a window"
fi
[[ $failed -eq 0 ]] && echo "run command: all checks passed"
exit $failed
