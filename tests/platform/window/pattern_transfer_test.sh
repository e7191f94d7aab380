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

title_is() { [[ "$(window_name)" == "$XS_TITLE - $1" ]] || { echo "  (the title is '$(window_name)')"; return 1; }; }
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
        within 10 title_is "the clipboard - pattern from the clipboard opened, 3 x 1"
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

# --- Started from the desktop ("Open with"), standard error goes nowhere a user looks
# (here a file): a file life refuses opens the window all the same, the refusal on its
# title bar and its picture, and the program goes on as without a file.
hint_stands() { [[ "$(window_name)" == "$XS_TITLE - click or press a key to start" ]]; }
# refusal_shown: the refusal standard error gives, without "life: ", in the title bar.
refusal_shown() {
    refusal=$(sed -n 's/^life: //p' "$work/life.err" | head -n1)
    [[ -n "$refusal" && "$(window_name)" == "$XS_TITLE - $refusal" ]] ||
        { echo "  (the title is '$(window_name)', the refusal '$refusal')"; return 1; }
}
# On the picture a message stands at the window's top-left corner, white on black, as wide
# as its text at the scale messages take for that window: white farther right than the
# start hint's box reaches is the longer refusal.
longer_than_hint_on_picture() {
    local scale=$((XS_WH / 320)) fitting=$((XS_WW / (8 * 29 + 8)))
    ((fitting < scale)) && scale=$fitting
    ((scale < 1)) && scale=1
    local from=$((238 * scale + 8))
    convert "$shot" -crop "$((XS_WW - from))x$((14 * scale))+$((XS_WX + from))+$XS_WY" +repage -depth 8 txt:- |
        grep -qi '#FFFFFF'
}
xs_start_life "$life" || fatal "life opens its window"
check "(without a refusal, no white beyond where the hint's box ends)" eval 'xs_shot "$shot" && ! longer_than_hint_on_picture'
kill -TERM "$LIFE_PID"
ends_with 0 15
printf 'x = 3, y = 3\nbo$2bq$3o!\n' >"$work/bad.rle"
xs_start_life "$life" bad.rle || fatal "life BAD_FILE opens its window when standard error is no terminal"
check "the refusal is on standard error" grep -qx "life: bad.rle:2: unexpected 'q' in the RLE body.*" "$work/life.err"
check "and on the title bar" within 3 refusal_shown
check "and on the picture" wait_for 3 longer_than_hint_on_picture
check "once it has stood its time, the title bar says how to go on" within 10 hint_stands
end_title
park_mouse
check "the title ends as usual: the menu, the field brown" wait_for 10 screen_is 10 10 "$BROWN"
xs_click 160 194
check "'fin' ends it with 0" ends_with 0 15

xs_start_life "$life" missing.rle || fatal "life MISSING_FILE opens its window when standard error is no terminal"
check "a file that is not there: the title bar says so" within 3 refusal_shown
check "naming the file" eval '[[ "$(window_name)" == *"cannot read missing.rle: no such file"* ]]'
kill -TERM "$LIFE_PID"
check "SIGTERM ends it with 0" ends_with 0 15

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
    within 10 eval '[[ "$(window_name)" == "$XS_TITLE - "*"pattern saved as $work/life-"*.rle ]]'
xdotool key F12
check "and the window goes on: F12 saves and says so" \
    within 10 eval '[[ "$(window_name)" == "$XS_TITLE - "*"picture saved as $work/life-"*.png ]]'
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
    within 10 eval '[[ "$(window_name)" == "$XS_TITLE - "*"picture saved as $work/life-"*.png ]]'
kill "$clipboard_pid" 2>/dev/null
xs_click 160 194
check "'fin' ends it with 0" ends_with 0 15
finish
