#!/usr/bin/env bash
# Every way of ending `life` ends it with 0, each of them many times over (a race with
# the display shows only now and then): "fin", the window manager's close button, Ctrl+C
# typed in the window, SIGINT and SIGTERM, in the title and in the menu. Also the window
# destroyed by another client, and SIGTERM while the X server does not answer at all; and
# ends whose teardown after the window has gone outlasts the watchdog's second, which
# are the program's own to the last (a preloaded library's, slow_exit.cpp).
#   end_test.sh LIFE_BINARY [TIMES]      TIMES of each way, 10 by default
#   (LIFE_SLOW_EXIT: the slow_exit library)
# Exit 0 passed, 1 failed, 77 skipped (no Xvfb on this machine).
set -u
life=$(realpath "$1")
times=${2:-10}
here=$(dirname "$(realpath "$0")")
source "$here/x_session.sh"
CHECKS_NAME="end test"
source "$here/checks.sh"

xs_start_display "$work" || fatal "a display to test on"

# Quiet per end: a line for each failure only, and the counts at the close.
declare -A ends_ok=() ends_failed=()
tally() {  # tally WAY STATUS
    if [[ $2 == 0 ]]; then
        ends_ok[$1]=$((${ends_ok[$1]:-0} + 1))
    else
        ends_failed[$1]=$((${ends_failed[$1]:-0} + 1))
        echo "FAILED: $1, end $i (run $XS_RUN): ${2}"
    fi
}
# ended SECONDS: in `end`, life's status when it ended within that time, else what it did.
ended() {
    if xs_wait_exit "$1"; then
        end=$XS_RC
    else
        end="still running after $1 s"
        kill -KILL "$LIFE_PID"
        xs_wait_exit 5
    fi
}
to_menu() {
    end_title
    park_mouse
    wait_for 15 screen_is 10 10 "$BROWN"
}
focused() { [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$XS_WID" ]]; }

for ((i = 1; i <= times; i++)); do
    # In the title on odd ends, in the menu on even ones ("fin" only in the menu).
    where=$([[ $((i % 2)) == 1 ]] && echo title || echo menu)

    xs_start_life "$life" || fatal "life opens its window"
    to_menu || fatal "the menu after the title"
    xs_click 160 194
    ended 15
    tally "fin" "$end"

    xs_start_life "$life" || fatal "life opens its window"
    [[ $where == menu ]] && to_menu
    wmctrl -i -c "$XS_WID"
    ended 15
    tally "the close button in the $where" "$end"

    xs_start_life "$life" || fatal "life opens its window"
    [[ $where == menu ]] && to_menu
    timeout 10 xdotool windowactivate --sync "$XS_WID" >/dev/null 2>&1
    within 10 focused || fatal "the window has the keyboard"
    xdotool key ctrl+c
    ended 15
    tally "Ctrl+C in the window in the $where" "$end"

    for signal in INT TERM; do
        xs_start_life "$life" || fatal "life opens its window"
        [[ $where == menu ]] && to_menu
        kill -"$signal" "$LIFE_PID"
        ended 15
        tally "SIG$signal in the $where" "$end"
    done
done
# Every end made, and each with 0: "fin" each time, the others half in the title, half in the menu.
in_title=$(((times + 1) / 2))
in_menu=$((times / 2))
for way in "fin:$times" "the close button in the title:$in_title" "the close button in the menu:$in_menu" \
    "Ctrl+C in the window in the title:$in_title" "Ctrl+C in the window in the menu:$in_menu" \
    "SIGINT in the title:$in_title" "SIGINT in the menu:$in_menu" "SIGTERM in the title:$in_title" \
    "SIGTERM in the menu:$in_menu"; do
    made=${way##*:}
    way=${way%:*}
    [[ $made -gt 0 ]] || continue
    check "$way: ${ends_ok[$way]:-0} of $made ends with 0" test "${ends_ok[$way]:-0}" -eq "$made"
done

# A signal while the title's words stand (a wait of 1.5 s) ends life the usual way, its
# statistics written, not by the watchdog that ends a program stuck in a call.
LIFE_WINDOW_STATS=1 xs_start_life "$life" || fatal "life opens its window"
kill -TERM "$LIFE_PID"
ended 15
check "SIGTERM while the title's words stand ends life with 0 ($end)" test "$end" == 0
check "and the usual way: its statistics written" grep -q "^window stats: total" "$work/life.err"

# Once the window system has shut down and answered, the end is the program's own path
# however long the rest takes: the watchdog is for a display that does not answer.
slow=${LIFE_SLOW_EXIT:?the slow_exit library}
for way in fin close TERM; do
    rm -f "$work/ended"
    LIFE_SLOW_EXIT_MARK="$work/ended" LIFE_TEST_PRELOAD="$slow ${LIFE_TEST_PRELOAD:-}" xs_start_life "$life" ||
        fatal "life opens its window"
    to_menu
    case $way in
        fin) xs_click 160 194 ;;
        close) wmctrl -i -c "$XS_WID" ;;
        TERM) kill -TERM "$LIFE_PID" ;;
    esac
    ended 15
    check "$way, with a slow teardown at exit, ends life with 0 ($end)" test "$end" == 0
    check "by its own path: the teardown was waited for" test -s "$work/ended"
    check "the watchdog did not fire" eval '! grep -q "the end was the watchdog" "$work/life.err"'
    check "and the end is said as the program's own" grep -q "^window stats: the end by the program's own path" \
        "$work/life.err"
done

# Another client destroys the window: it is gone, as if closed, and life ends with 0.
xs_start_life "$life" || fatal "life opens its window"
to_menu
xdotool windowclose "$XS_WID"
ended 15
check "the window destroyed by another client ends life with 0 ($end)" test "$end" == 0

# The X server stops answering; SIGTERM still ends life, and with 0.
xs_start_life "$life" || fatal "life opens its window"
to_menu
kill -STOP "$XS_XVFB_PID"
kill -TERM "$LIFE_PID"
ended 10
kill -CONT "$XS_XVFB_PID"
check "SIGTERM while the X server does not answer ends life within 10 s with 0 ($end)" test "$end" == 0

finish
