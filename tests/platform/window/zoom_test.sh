#!/usr/bin/env bash
# The magnifier in a real window: Alt+= and Alt+- (and the keypad's), Alt+wheel and
# Alt+0, around the pointer; a click at 8x draws the cell under the pointer.
#   zoom_test.sh LIFE_BINARY
# Exit 0 passed, 1 failed, 77 skipped (no Xvfb on this machine).
set -u
life=$(realpath "$1")
here=$(dirname "$(realpath "$0")")

source "$here/x_session.sh"
source "$here/checks.sh"
CHECKS_NAME="zoom test"

xs_start_display "$work" || fatal "a display to test on"

title_says() { [[ "$(window_name)" == "$XS_TITLE - $1" ]] || { echo "  (the title is $(window_name))"; return 1; }; }
# The view at 8x when zoomed in at screen pixel C R (the pointer on its centre, as
# xs_root_x puts it): the pixel keeps its place, so the view starts at C, R less the
# view pixels (40 x 25 of them) left of and above the pointer.
zoomed_at() {
    local px=$(((2 * $1 + 1) * XS_PW / 640)) py=$(((2 * $2 + 1) * XS_PH / 400))
    VX=$(($1 - (2 * px + 1) * 40 / (2 * XS_PW)))
    VY=$(($2 - (2 * py + 1) * 25 / (2 * XS_PH)))
}
# The root point on the centre of screen pixel C R as the 8x view shows it.
zoomed_x() { echo $((XS_WX + XS_PX + ((2 * ($1 - VX) + 1) * XS_PW * 8) / 640)); }
zoomed_y() { echo $((XS_WY + XS_PY + ((2 * ($1 - VY) + 1) * XS_PH * 8) / 400)); }
zoomed_is() { [[ "$(xs_rgb "$shot" "$(zoomed_x "$1")" "$(zoomed_y "$2")")" == "$3" ]]; }
zoomed_click() {
    xdotool mousemove "$(zoomed_x "$1")" "$(zoomed_y "$2")"
    sleep 0.1
    xdotool mousedown 1; sleep 0.1; xdotool mouseup 1; sleep 0.1
}
drag() {
    xdotool mousemove "$(xs_root_x "$1")" "$(xs_root_y "$2")"; sleep 0.2
    xdotool mousedown 1; sleep 0.2
    xdotool mousemove "$(xs_root_x "$3")" "$(xs_root_y "$4")"; sleep 0.2
    xdotool mouseup 1
}

xs_start_life "$life" || fatal "life opens its window"
end_title
park_mouse
check "after the title, the field is brown" wait_for 10 screen_is 10 10 "$BROWN"
# A black frame to draw in.
xs_click 20 194
drag 40 40 120 100
park_mouse
check "a frame is there" wait_for 10 screen_is 80 70 "$BLACK"

# Into "dessine", then three steps in around screen pixel (80, 70).
xs_click 70 194
xdotool mousemove "$(xs_root_x 80)" "$(xs_root_y 70)"
sleep 0.2
xdotool key alt+equal
check "Alt+= says the zoom" within 10 title_says "zoom 2x"
xdotool key alt+KP_Add
check "so does the keypad's +" within 10 title_says "zoom 4x"
xdotool keydown alt click 4 keyup alt
check "and Alt+wheel" within 10 title_says "zoom 8x"
xdotool key alt+equal
check "8x is the last step in" within 10 title_says "zoom 8x"
zoomed_at 80 70
# The crosshair on the pixel under the pointer, magnified in place; the frame's inside
# black to the view's corners.
check "at 8x the pixel under the pointer stays under it, magnified" \
    wait_for 10 eval 'zoomed_is 80 70 "$WHITE" && zoomed_is $((VX + 1)) $((VY + 1)) "$BLACK" && zoomed_is $((VX + 38)) $((VY + 23)) "$BLACK"'

# A click at 8x three pixels right of and two below that one, away from the view's edges.
zoomed_click 83 72
# The crosshair away from it, and from the view's edges, which would move the view.
xdotool mousemove "$(zoomed_x $((VX + 6)))" "$(zoomed_y $((VY + 18)))"
check "at 8x the click draws the cell under the pointer" wait_for 10 zoomed_is 83 72 "$WHITE"
check "and only that one" eval 'zoomed_is 82 72 "$BLACK" && zoomed_is 84 72 "$BLACK" && zoomed_is 83 71 "$BLACK" && zoomed_is 83 73 "$BLACK"'

# A picture saved meanwhile is the whole screen: the brown field at its top left, where
# the magnified view (all inside the black frame) would have black.
xdotool key F12
check "F12 at 8x saves a picture" saved picture
picture=${saved_file:-}
check "of the whole screen, 1600 x 1200, the field brown at its top left" \
    test "$(identify -format '%wx%h' "${picture:-none}" 2>/dev/null):$(xs_rgb "${picture:-none}" 52 63 2>/dev/null)" \
    = "1600x1200:$BROWN"

xdotool key alt+0
check "Alt+0 goes back to 1x" within 10 title_says "zoom 1x"
park_mouse
check "the whole picture is back" wait_for 10 picture_in_layout
check "with the cell drawn where it was clicked" screen_is 83 72 "$WHITE"
check "and its neighbours dead" eval 'screen_is 82 72 "$BLACK" && screen_is 84 72 "$BLACK" && screen_is 83 71 "$BLACK" && screen_is 83 73 "$BLACK"'

# Out again step by step, with the keys for it, and the wheel.
xdotool mousemove "$(xs_root_x 80)" "$(xs_root_y 70)"
sleep 0.2
xdotool key alt+equal alt+equal
check "two steps in" within 10 title_says "zoom 4x"
xdotool key alt+minus
check "Alt+- steps out" within 10 title_says "zoom 2x"
xdotool key alt+KP_Subtract
check "so does the keypad's -" within 10 title_says "zoom 1x"
xdotool keydown alt click 4 keyup alt
check "Alt+wheel up steps in" within 10 title_says "zoom 2x"
xdotool keydown alt click 5 keyup alt
check "and down steps out" within 10 title_says "zoom 1x"
park_mouse
check "and the picture is whole again" wait_for 10 picture_in_layout

# None of those keys reached the program: its keyboard tests found none waiting, so a
# run goes on until a key of its own.
xs_click 150 150 3  # the right button ends the drawing
click_run
check "a run after them goes on" run_goes_on
runs_before=$(runs_ended)
xdotool key space
check "until a key stops it" run_stopped
kill -TERM "$LIFE_PID"
check "life ends with 0" eval 'xs_wait_exit 15 && exited_with 0'

finish
