#!/usr/bin/env bash
# The speed of runs in the real window: --speed=N and --speed=max pace only a run, the
# speed keys change it during a run without stopping it and say it in the title bar,
# and the menu, the crosshair, drawing and dragging answer at once at every speed.
#   run_speed_test.sh LIFE_BINARY
# Exit 0 passed, 1 failed, 77 skipped (no Xvfb on this machine).
set -u
life=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source "$here/x_session.sh"
CHECKS_NAME="speed test"
source "$here/checks.sh"

xs_start_display "$work" || fatal "a display to test on"

# rates_since LINE: "PICTURES POLLS" per second, from the statistics after that line but
# the first: that one's second began before the line, perhaps still in the menu.
rates_since() {
    tail -n +"$(($1 + 1))" "$work/life.err" | awk '/window stats: at/ {if (++n == 1) next; p += $6; q += $8; t += $11}
        END {if (t > 0) printf "%.0f %.0f\n", p / t, q / t; else print "0 0"}'
}
# run_rates SECONDS: the rates of the run going on, measured over that time (and the
# second before, which is not counted).
run_rates() {
    local mark
    mark=$(wc -l <"$work/life.err")
    sleep "$(($1 + 1))"
    rates_since "$mark"
}
between() { [[ $1 -ge $2 && $1 -le $3 ]] || { echo "  ($1 is not within $2-$3)"; return 1; }; }
title_is() { [[ "$(window_name)" == "$XS_TITLE - $1" ]] || { echo "  (the title is '$(window_name)')"; return 1; }; }

# A drag as the frame command wants it: at rest before the press and before the release.
drag() {
    xdotool mousemove "$(xs_root_x "$1")" "$(xs_root_y "$2")"; sleep 0.2
    xdotool mousedown 1; sleep 0.2
    xdotool mousemove "$(xs_root_x "$3")" "$(xs_root_y "$4")"; sleep 0.2
    xdotool mouseup 1
}
# The menu's three tools answer at every speed: the crosshair follows the mouse, "cadre"
# drags a frame, "dessine" flips a cell. (That only runs are paced is the pacer's unit
# tests' to show; here a loaded machine may take its time.)
menu_answers() {
    xdotool mousemove "$(xs_root_x 200)" "$(xs_root_y 50)"
    check "$1: the crosshair follows the mouse" wait_for 10 screen_is 200 50 "$WHITE"
    xs_click 20 194
    drag 40 40 120 100
    park_mouse
    check "$1: a frame dragged in the menu is there" wait_for 10 screen_is 80 70 "$BLACK"
    check "$1: and outside it the field is brown" screen_is 30 30 "$BROWN"
    xs_click 70 194
    xs_click 80 70
    check "$1: a cell drawn is there" wait_for 10 screen_is 80 70 "$WHITE"
    xs_click 150 150 3  # the right button ends the drawing
}

# --- Run 1: five generations a second.
xs_start_life "$life" --speed=5 || fatal "life --speed=5 opens its window"
end_title
park_mouse
check "at 5 a second the title ends at a click" wait_for 10 screen_is 10 10 "$BROWN"
menu_answers "at 5 a second"

# The speeds below are limits a run keeps to; how close a loaded machine comes to them
# is the window measurement's to say.
click_run
park_mouse
check "a run at 5 a second starts" run_goes_on
read -r pictures polls < <(run_rates 3)
check "it goes no faster than 5 generations a second" between "$polls" 1 6
# A picture with each generation, and one with the label drawn after it.
check "and shows each of them" between "$pictures" $((polls - 1)) $((2 * polls + 1))
slow_polls=$polls
xdotool key alt+Up
check "Alt+Up during a run says the new speed in the title bar" within 10 title_is "speed: 10 generations a second"
read -r pictures polls < <(run_rates 3)
check "and the run goes faster, no faster than 10 a second" eval 'between "$polls" $((slow_polls + 1)) 12'
xdotool key alt+Down alt+Down alt+Down
check "Alt+Down halves it (10, 5, 2, 1)" within 10 title_is "speed: 1 generation a second"
check "and the run still goes on" run_goes_on
read -r pictures polls < <(run_rates 3)
check "at no more than 1 a second" between "$polls" 0 2
runs_before=$(runs_ended)
xdotool key space
xdotool mousemove "$(xs_root_x 250)" "$(xs_root_y 150)"
check "a key ends a slow run" run_stopped
check "and the menu's crosshair follows the mouse again" wait_for 10 screen_is 250 150 "$WHITE"
menu_answers "at 1 a second"
xs_click 160 194
check "'fin' ends it with 0" ends_with 0 15

# --- Run 2: as fast as the machine allows.
xs_start_life "$life" --speed=max || fatal "life --speed=max opens its window"
end_title
park_mouse
check "at max the title ends at a click" wait_for 10 screen_is 10 10 "$BROWN"
menu_answers "at max"
click_run
park_mouse
check "a run at max starts" run_goes_on
read -r pictures polls < <(run_rates 3)
max_polls=$polls
check "and shows the latest at each refresh, no more" between "$pictures" 1 61
xdotool key alt+Down
check "Alt+Down at max says a speed in the title bar" within 10 eval \
    '[[ "$(window_name)" =~ ^"$XS_TITLE - speed: "[0-9]+" generations a second"$ ]]'
asked=$(window_name | sed -n 's/.*speed: \([0-9]*\) generations.*/\1/p')
check "and the run goes on" run_goes_on
read -r pictures polls < <(run_rates 3)
check "no faster than the speed it says ($polls of ${asked:-none} a second)" between "$polls" 1 $((${asked:-0} + ${asked:-0} / 10 + 2))
runs_before=$(runs_ended)
xdotool key space
check "a key stops it" run_stopped
xs_click 160 194
check "'fin' ends it with 0" ends_with 0 15

# --- Run 3: the default, one generation per refresh; Alt+Up goes past it.
xs_start_life "$life" || fatal "life opens its window"
end_title
park_mouse
wait_for 10 screen_is 10 10 "$BROWN"
click_run
park_mouse
check "a run at the default speed starts" run_goes_on
read -r pictures polls < <(run_rates 3)
check "by default a run goes no faster than the refresh" between "$polls" 1 62
check "at max it went faster than that ($max_polls against $polls a second)" between "$max_polls" $((polls + 1)) 1000000000
xdotool key alt+Up
check "Alt+Up from the default doubles the refresh rate" within 10 title_is "speed: 120 generations a second"
read -r pictures polls < <(run_rates 3)
check "and the run goes on, no faster than that, still at most one picture per refresh" eval \
    'between "$polls" 1 132 && between "$pictures" 1 61'
kill -TERM "$LIFE_PID"
check "SIGTERM mid-run ends it with 0" ends_with 0 15
finish
