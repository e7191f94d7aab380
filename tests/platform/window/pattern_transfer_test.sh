#!/usr/bin/env bash
# Patterns in the real window: `life FILE` placed at the first menu, Ctrl+S saving the
# frame's cells, and Ctrl+V pasting pattern text (xclip fills the clipboard); judged from
# F12 pictures and the saved file.
#   pattern_transfer_test.sh LIFE_BINARY
# Exit 0 passed, 1 failed, 77 skipped (no Xvfb on this machine).
set -u
life=$(realpath "$1")
here=$(dirname "$(realpath "$0")")

CHECKS_NAME="window patterns"
source "$here/x_session.sh"
source "$here/checks.sh"

xs_start_display "$work" || fatal "a display to test on"

# saved TYPE: the file standard output last named for TYPE (picture or pattern), once it is
# there and is none of those named before; its name in `saved_file`.
seen=" "
saved() {
    local i
    for ((i = 0; i < 40; i++)); do
        saved_file=$(sed -n "s|^$1 saved as \($work/life-[-0-9]*\.[a-z]*\)\$|\1|p" "$work/life.out" | tail -n1)
        if [[ -n "$saved_file" && -s "$saved_file" && "$seen" != *" $saved_file "* ]]; then
            seen+="$saved_file "
            return 0
        fi
        sleep 0.25
    done
    return 1
}
title_is() { [[ "$(window_name)" == "$XS_TITLE - $1" ]] || { echo "  (the title is '$(window_name)')"; return 1; }; }
# picture_is COLUMN ROW RGB: the last F12 picture's screen pixel.
# (A saved picture is the screen as seen, each screen pixel a 5 x 6 block: its centre.)
picture_is() { [[ "$(xs_rgb "$saved_file" $((5 * $1 + 2)) $((6 * $2 + 3)))" == "$3" ]]; }

# The glider, as plaintext: its 3 x 3 box goes at column 1 + (318 - 3) / 2, row 1 + (188 - 3) / 2
# of the whole field, the frame until the first "cadre".
printf '!Name: Glider\n.O.\n..O\nOOO\n' >"$work/glider.cells"
xs_start_life "$life" glider.cells || fatal "life FILE opens its window"
check "standard output says the pattern was opened" grep -qx "pattern glider.cells opened, 3 x 3" "$work/life.out"
check "while the title runs, the hint stands in the title bar" within 10 title_is "click or press a key to start"
end_title
park_mouse
check "the menu places it: the whole field is the frame, black, the glider in it" \
    wait_for 10 eval 'screen_is 10 10 "$BLACK" && screen_is 159 93 "$WHITE"'
check "the title bar names it beside its count" within 10 title_is "Glider - generation 0, 5 cells"
xdotool key F12
check "F12 saves a picture" saved picture
check "the glider's top cell is white" picture_is 159 93 "$WHITE"
check "its middle row has its one cell" eval 'picture_is 160 94 "$WHITE" && picture_is 158 94 "$BLACK"'
check "its bottom row is three cells" eval 'picture_is 158 95 "$WHITE" && picture_is 160 95 "$WHITE"'
check "beside it the field is dead" eval 'picture_is 157 95 "$BLACK" && picture_is 161 93 "$BLACK"'

xdotool key ctrl+s
check "Ctrl+S saves the frame's cells as RLE where pictures go" saved pattern
check "the saved file is the glider" test "$(cat "${saved_file:-none}")" = $'x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!'
check "the title bar says where, after the pattern's name" \
    eval '[[ "$(window_name)" == "$XS_TITLE - Glider - pattern saved as $work/life-"*.rle ]]'
# Ctrl+S gave the program no key: a run started now goes on.
click_run
check "Ctrl+S is no key for the program: a run goes on" run_goes_on
runs_before=$(runs_ended)
xdotool key space
check "and a key ends it" run_stopped

command -v xclip >/dev/null || fatal "xclip, to fill the clipboard, is missing; scripts/install-deps test installs it"
{
    # In the foreground, to be stopped here rather than complain when the display goes.
    printf 'x = 3, y = 1\n3o!\n' | xclip -quiet -selection clipboard >/dev/null 2>&1 &
    clipboard_pid=$!
    clipboard_holds() { [[ "$(xclip -o -selection clipboard 2>/dev/null)" == "x = 3, y = 1"* ]]; }
    within 10 clipboard_holds
    xdotool key ctrl+v
    # The menu places it at its next look at the mouse: its name takes the glider's.
    check "Ctrl+V opens the clipboard's pattern" \
        within 10 title_is "the clipboard - pattern the clipboard opened, 3 x 1"
    park_mouse
    wait_for 10 screen_is 158 94 "$WHITE"
    xdotool key F12
    check "F12 saves a picture" saved picture
    check "the pasted blinker is placed in the frame" \
        eval 'picture_is 158 94 "$WHITE" && picture_is 159 94 "$WHITE" && picture_is 160 94 "$WHITE"'
    check "and the glider is gone" picture_is 159 93 "$BLACK"
    kill "$clipboard_pid" 2>/dev/null
}

# The name stays through a step, and a random fill takes it away.
check "the pasted pattern's count, once the messages have gone" within 15 title_is "the clipboard - generation 0, 3 cells"
xdotool key alt+Right
check "a step keeps the name" within 10 title_is "the clipboard - generation 1, 3 cells"
xdotool key ctrl+5
check "a random fill takes it away" within 15 eval '[[ "$(window_name)" =~ ^"$XS_TITLE - generation 0, "[0-9]+" cells"$ ]]'

xs_click 160 194
check "'fin' ends the program with 0" ends_with 0 15
finish
