#!/usr/bin/env bash
# Patterns in the real window: `life FILE` placed at the first menu and said in the
# window, Ctrl+S saving the frame's cells, and Ctrl+V pasting pattern text (xclip fills
# the clipboard); judged from F12 pictures and the saved file. Then saves made slow (a
# preloaded flush, slow_write.cpp) that are never seen half written, and life started
# with its standard output or error closed.
#   pattern_transfer_test.sh LIFE_BINARY      (LIFE_SLOW_WRITE: the slow_write library)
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
# picture_is COLUMN ROW RGB: the last F12 picture's screen pixel.
# (A saved picture is the screen as seen, each screen pixel a 5 x 6 block: its centre.)
picture_is() { [[ "$(xs_rgb "$saved_file" $((5 * $1 + 2)) $((6 * $2 + 3)))" == "$3" ]]; }

# The glider, as plaintext: its 3 x 3 box goes at column 1 + (318 - 3) / 2, row 1 + (188 - 3) / 2
# of the whole field, the frame until the first "cadre".
printf '!Name: Glider\n.O.\n..O\nOOO\n' >"$work/glider.cells"
xs_start_life "$life" glider.cells || fatal "life FILE opens its window"
check "standard output says the pattern was opened" grep -qx "pattern glider.cells opened, 3 x 3" "$work/life.out"
# A program started from the desktop has no terminal: the window says it too.
check "and so does the title bar" within 5 eval '[[ "$(window_name)" == "$XS_TITLE - pattern glider.cells opened, 3 x 3" ]]'
check "and the picture" within 5 grep -qx "window stats: the picture's message: pattern glider.cells opened, 3 x 3" \
    "$work/life.err"
end_title
park_mouse
check "the menu places it: the whole field is the frame, black, the glider in it" \
    wait_for 10 eval 'screen_is 10 10 "$BLACK" && screen_is 159 93 "$WHITE"'
xdotool key F12
check "F12 saves a picture" saved picture
check "the glider's top cell is white" picture_is 159 93 "$WHITE"
check "its middle row has its one cell" eval 'picture_is 160 94 "$WHITE" && picture_is 158 94 "$BLACK"'
check "its bottom row is three cells" eval 'picture_is 158 95 "$WHITE" && picture_is 160 95 "$WHITE"'
check "beside it the field is dead" eval 'picture_is 157 95 "$BLACK" && picture_is 161 93 "$BLACK"'

xdotool key ctrl+s
check "Ctrl+S saves the frame's cells as RLE where pictures go" saved pattern
check "the saved file is the glider" test "$(cat "${saved_file:-none}")" = $'x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!'
check "the title bar says where" eval '[[ "$(window_name)" == "$XS_TITLE - pattern saved as $work/life-"*.rle ]]'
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
    check "Ctrl+V opens the clipboard's pattern" \
        within 10 eval '[[ "$(window_name)" == "$XS_TITLE - pattern from the clipboard opened, 3 x 1" ]]'
    park_mouse
    # The menu places it at its next look at the mouse.
    wait_for 10 screen_is 158 94 "$WHITE"
    xdotool key F12
    check "F12 saves a picture" saved picture
    check "the pasted blinker is placed in the frame" \
        eval 'picture_is 158 94 "$WHITE" && picture_is 159 94 "$WHITE" && picture_is 160 94 "$WHITE"'
    check "and the glider is gone" picture_is 159 93 "$BLACK"
    kill "$clipboard_pid" 2>/dev/null
}

xs_click 160 194
check "'fin' ends the program with 0" ends_with 0 15

# --- Saves made slow: a file of the folder is flushed only after a while (slow_write.cpp).
# The file is written beside its name and only then takes it: during the write the name is
# not there (not there empty, as it once was), and a program killed meanwhile leaves no
# file under it.
slow=${LIFE_SLOW_WRITE:?the slow_write library}
saves=$(realpath "$work")/saves
mkdir -p "$saves"
saved_names() { find "$saves" -maxdepth 1 -name "life-*.$1" | wc -l; }
writing() { [[ -n "$(find "$saves" -maxdepth 1 -name '.life-*.tmp')" ]]; }
start_slow() {
    XS_LIFE_DIR=$saves LIFE_SLOW_WRITE_DIR=$saves LIFE_SLOW_WRITE_MS=3000 \
        LIFE_TEST_PRELOAD="$slow ${LIFE_TEST_PRELOAD:-}" xs_start_life "$life" glider.cells
}
cp "$work/glider.cells" "$saves/"
start_slow || fatal "life opens its window with slow writes"
end_title
xdotool key ctrl+s
check "a slow Ctrl+S is being written" within 10 writing
check "while it is, no pattern file stands under its name" test "$(saved_names rle)" -eq 0
check "then the pattern file is there, complete" \
    within 15 eval '[[ "$(cat "$saves"/life-*.rle 2>/dev/null)" == "x = 3, y = 3, rule = B3/S23"* ]]'
xdotool key F12
check "a slow F12 is being written" within 10 writing
check "while it is, no picture stands under its name" test "$(saved_names png)" -eq 0
check "then the picture is there, whole" \
    within 15 eval '[[ "$(identify -format %wx%h "$saves"/life-*.png 2>/dev/null)" == 1600x1200 ]]'
xs_click 160 194
check "'fin' ends it with 0" ends_with 0 15
rm -f "$saves"/life-*
start_slow || fatal "life opens its window with slow writes, again"
end_title
xdotool key ctrl+s
check "another slow Ctrl+S is being written" within 10 writing
kill -KILL "$LIFE_PID"
xs_wait_exit 10
check "killed during the write, it leaves no pattern file (nor an empty one)" test "$(saved_names rle)" -eq 0

# --- Started with standard output, then standard error, closed: what it says there is
# lost, and nothing else. Left closed, the display's connection would take the number,
# and a line said there would break the window.
XS_LIFE_CLOSED=1 xs_start_life "$life" glider.cells || fatal "life opens its window with standard output closed"
end_title
xdotool key ctrl+s
check "with standard output closed, Ctrl+S saves and says so in the title bar" \
    within 10 eval '[[ "$(window_name)" == "$XS_TITLE - pattern saved as $work/life-"*.rle ]]'
xdotool key F12
check "and the window goes on: F12 saves and says so" \
    within 10 eval '[[ "$(window_name)" == "$XS_TITLE - picture saved as $work/life-"*.png ]]'
xs_click 160 194
check "'fin' ends it with 0" ends_with 0 15
printf 'not a pattern\n' | xclip -quiet -selection clipboard >/dev/null 2>&1 &
clipboard_pid=$!
within 10 eval '[[ "$(xclip -o -selection clipboard 2>/dev/null)" == "not a pattern" ]]'
XS_LIFE_CLOSED=2 xs_start_life "$life" || fatal "life opens its window with standard error closed"
# No statistics to say when the title has ended: the menu's brown field says it.
xdotool mousemove "$(xs_root_x 10)" "$(xs_root_y 10)"
sleep 0.2
xs_click 10 10
park_mouse
check "the title ends at a click" wait_for 15 screen_is 10 10 "$BROWN"
xdotool key ctrl+v
check "with standard error closed, a refused paste is said in the title bar" \
    within 10 eval '[[ "$(window_name)" == "$XS_TITLE - the clipboard: not a pattern file"* ]]'
xdotool key F12
check "and the window goes on: F12 saves and says so" \
    within 10 eval '[[ "$(window_name)" == "$XS_TITLE - picture saved as $work/life-"*.png ]]'
kill "$clipboard_pid" 2>/dev/null
xs_click 160 194
check "'fin' ends it with 0" ends_with 0 15
finish
