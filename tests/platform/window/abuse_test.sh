#!/usr/bin/env bash
# The real window abused: storms of resizes, fullscreen switches, minimising and focus
# changes, floods of pointer motion and keys, in the title, in the menu and during runs
# (at the default speed and at --speed=max). Afterwards the picture is still right, the
# keyboard buffer still holds 15 keystrokes, "fin" ends with 0 and SIGTERM mid-run too;
# under the sanitizers any memory error or leak of the program's own makes that status
# non-zero.
#   abuse_test.sh LIFE_BINARY
# Exit 0 passed, 1 failed, 77 skipped (no Xvfb on this machine).
set -u
life=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/x_session.sh"
CHECKS_NAME="window abuse test"
source "$here/checks.sh"

xs_start_display "$work" || fatal "a display to test on"
# Another window to take the focus away.
xmessage -geometry 240x80+20+20 "another window" >/dev/null 2>&1 &
other_pid=$!
other=""
for ((i = 0; i < 100; i++)); do
    other=$(xdotool search --onlyvisible --class xmessage 2>/dev/null | head -n1)
    [[ -n "$other" ]] && break
    sleep 0.05
done
[[ -n "$other" ]] || fatal "a second window for the focus storms"

# Each storm is one xdotool call of many commands, as fast as the X server takes them.
resize_storm() {
    local args=() i
    for ((i = 0; i < 40; i++)); do args+=(windowsize "$XS_WID" $((100 + RANDOM % 1200)) $((60 + RANDOM % 960))); done
    timeout 30 xdotool "${args[@]}"
}
fullscreen_storm() {
    local i
    timeout 5 xdotool windowactivate --sync "$XS_WID" 2>/dev/null
    xdotool key --delay 30 alt+Return alt+Return alt+Return alt+Return alt+Return alt+Return
    for ((i = 0; i < 4; i++)); do wmctrl -i -r "$XS_WID" -b toggle,fullscreen; done
}
minimise_storm() {
    local i
    for ((i = 0; i < 4; i++)); do
        xdotool windowminimize "$XS_WID"
        sleep 0.1
        wmctrl -i -a "$XS_WID"
        sleep 0.1
    done
}
focus_storm() {
    local args=() i
    for ((i = 0; i < 15; i++)); do args+=(windowactivate "$other" windowactivate "$XS_WID"); done
    timeout 30 xdotool "${args[@]}" 2>/dev/null
}
motion_flood() {
    local args=() i
    for ((i = 0; i < 600; i++)); do args+=(mousemove $((XS_WX + RANDOM % 1000)) $((XS_WY + RANDOM % 760))); done
    timeout 30 xdotool "${args[@]}"
}
# Keys of every kind but those that end the program or save pictures.
key_flood() {
    local keys=(a z Q 7 space Return Escape BackSpace Tab Up Down Left Right Home End Prior Next Insert Delete
        F1 F5 F10 F11 shift+a ctrl+a alt+x KP_Home KP_5 eacute)
    local args=() i
    for ((i = 0; i < 150; i++)); do args+=("${keys[RANDOM % ${#keys[@]}]}"); done
    timeout 5 xdotool windowactivate --sync "$XS_WID" 2>/dev/null
    timeout 30 xdotool key --delay 2 "${args[@]}"
}
keystrokes() { grep -c '^window stats: keystroke' "$work/life.err"; }
# The storms send no key but Alt+Return, which is the window's: the program gets none
# (a Return whose Alt was lost in a focus change would end a run or the title).
storms() {
    local before
    before=$(keystrokes)
    resize_storm
    fullscreen_storm
    minimise_storm
    focus_storm
    motion_flood
    check "the storms gave the program no keystroke" test "$(keystrokes)" -eq "$before"
}
# Back to a known layout, for the checks on screenshots.
settle() {
    local i
    wmctrl -i -r "$XS_WID" -b remove,fullscreen
    timeout 5 xdotool windowactivate --sync "$XS_WID" 2>/dev/null
    xdotool windowsize "$XS_WID" 960 720
    for ((i = 0; i < 40; i++)); do
        xs_layout && [[ $XS_WW -eq 960 && $XS_WH -eq 720 ]] && break
        sleep 0.25
    done
    sleep 0.3
    park_mouse
}

# --- Run 1: the default speed.
xs_start_life "$life" || fatal "life opens its window"
storms
settle
check "after storms in the title the title still runs" run_goes_on
end_title
park_mouse
check "after the title the field is brown" wait_for 10 screen_is 10 10 "$BROWN"
storms
settle
check "after storms in the menu the field is still brown" wait_for 5 screen_is 10 10 "$BROWN"
check "and 'lance' still white on green" caption_at 111 150

# Forty letters in the menu: fifteen wait, the rest are lost, as on the PC. (The X
# server hands the program the letters before the clicks that follow them.)
xdotool type --delay 5 "abcdefghijklmnopqrstuvwxyzabcdefghijklmn"
for ((run = 1; run <= 15; run++)); do
    click_run
    run_ended_at_once || break
done
check "fifteen runs after a flood of letters end at once" test "$run" -eq 16
click_run
check "the sixteenth goes on: the buffer held fifteen" run_goes_on
storms
settle
check "storms during a run leave it running" run_goes_on
runs_before=$(runs_ended)
key_flood
check "a flood of keys stops it" run_stopped
check "the picture is still right" eval 'screen_is 10 10 "$BROWN" && caption_at 111 150'
xs_click 160 194
check "'fin' after it all ends with 0" ends_with 0 30

# --- Run 2: as fast as the machine allows; SIGTERM in the middle of the run.
xs_start_life "$life" --speed=max || fatal "life --speed=max opens its window"
storms
settle
end_title
park_mouse
check "at max, after storms in the title, the field is brown" wait_for 10 screen_is 10 10 "$BROWN"
click_run
park_mouse
storms
settle
check "storms during a run at max leave it running" run_goes_on
runs_before=$(runs_ended)
key_flood
check "a flood of keys stops it" run_stopped
# Up to 15 keystrokes wait, half of them two codes, and each run takes one code: up to 30
# runs end at once; each is over before the next click.
for ((try = 0; try < 40; try++)); do
    click_run
    [[ $(run_outcome) == going ]] && break
done
check "a run goes on again once the keys are used up" eval '[[ $(runs_ended) -eq $runs_before ]] && run_goes_on'
motion_flood
kill -TERM "$LIFE_PID"
check "SIGTERM mid-run ends it with 0" ends_with 0 30

kill "$other_pid" 2>/dev/null
finish
