#!/usr/bin/env bash
# The real program in a real window: a private Xvfb with a window manager, driven with
# xdotool like a user, checked on screenshots at known pixels.
#   window_test.sh LIFE_BINARY
# Exit 0 passed, 1 failed, 77 skipped (no Xvfb on this machine).
# LIFE_TITLE_SHOT=FILE also saves the window during the title as FILE.
set -u
life=$(realpath "$1")
here=$(dirname "$(realpath "$0")")

source "$here/x_session.sh"
source "$here/checks.sh"

xs_start_display "$work" || fatal "a display to test on"

# While the title runs the title bar says how to go on; the frame's count once it has ended.
hint_stands() { [[ "$(window_name)" == "$XS_TITLE - click or press a key to start" ]]; }
count_stands() { [[ "$(window_name)" =~ ^"$XS_TITLE - generation "[0-9]+", "[0-9]+" cells"?$ ]]; }
# The first picture with anything drawn, as the statistics keep it, is the screen as the
# title's words alone leave it (title_words, given by the build as LIFE_TITLE_WORDS).
first_picture_is_the_words() {
    [[ -s "$work/first.raw" ]] && cmp -s "$work/first.raw" <("${LIFE_TITLE_WORDS:?the title_words tool}")
}

# A message on the picture's top-left corner stands in white on black.
corner_has_white() {
    convert "$shot" -crop "800x30+$((XS_WX + XS_PX))+$((XS_WY + XS_PY))" +repage -depth 8 txt:- | grep -qi '#FFFFFF'
}

# --- Run 1: title, menu, a run, PrintScreen, fullscreen, "fin".
LIFE_WINDOW_FIRST_PICTURE="$work/first.raw" xs_start_life "$life" || fatal "life opens its window"
# As early as can be, while the title still reads.
if [[ -n "${LIFE_TITLE_SHOT:-}" ]]; then import -window "$XS_WID" "$LIFE_TITLE_SHOT"; fi
check "the window is 4:3" test $((XS_WW * 3)) -eq $((XS_WH * 4))
# Docks group a window with the desktop entry whose StartupWMClass is its class.
window_class() { xprop -id "$XS_WID" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p'; }
entry_class() { sed -n 's/^StartupWMClass=//p' "${LIFE_DESKTOP_ENTRY:?the desktop entry}"; }
check "the window's class is the desktop entry's StartupWMClass" \
    eval '[[ -n "$(entry_class)" && "$(window_class)" == "$(entry_class)" ]]'
check "the title's cells are live and white in the title frame" \
    wait_for 10 region_has 60 60 260 140 '#FFFFFF' '#000000'
check "the first picture with anything on it shows the title's words alone" within 10 first_picture_is_the_words
check "while the title runs the title bar says how to go on" hint_stands

end_title
check "the click that ends the title ends the hint: the count stands" within 10 count_stands
park_mouse
check "after the title, the field is brown" wait_for 10 screen_is 10 10 "$BROWN"
# The hint leaves the picture with the title (the picture that shows the menu), not its
# few seconds later.
check "and the hint has left the picture's corner" eval '! corner_has_white'
check "the field is brown down to its last row" screen_is 300 189 "$BROWN"
check "caption 'cadre' is white on green" caption_at 5 44
check "caption 'dessine' is white on green" caption_at 50 105
check "caption 'lance' is white on green" caption_at 111 150
check "caption 'fin' is white on green" caption_at 156 179

# saved_in FOLDER: standard output names a new picture there (said once it is complete),
# and it is there; its name in `picture`.
saved_in() {
    local i
    for ((i = 0; i < 40; i++)); do
        picture=$(sed -n "s|^picture saved as \($1/life-[-0-9]*\.png\)\$|\1|p" "$work/life.out" | tail -n1)
        [[ -n "$picture" && -s "$picture" && "$picture" != "${2:-}" ]] && return 0
        sleep 0.25
    done
    return 1
}
xdotool key Print
check "PrintScreen saves a PNG in the current directory" saved_in "$work"
check "the saved picture is the screen as seen, 1600 x 1200" \
    test "$(identify -format '%wx%h' "${picture:-none}" 2>/dev/null)" = 1600x1200
# Screen pixel (10, 10) is the block from (50, 60) to (54, 65); (2, 198) is a caption's green.
check "the saved picture shows the brown field in 5 x 6 blocks" \
    test "$(xs_rgb "${picture:-none}" 50 60 2>/dev/null):$(xs_rgb "${picture:-none}" 54 65 2>/dev/null)" \
    = "$BROWN:$BROWN"
check "PrintScreen says where it saved" grep -q "life-.*\.png" "$work/life.out"
# The message on the picture's top-left corner, in white on black; a picture saved
# meanwhile is the screen alone, brown along its top.
no_white_on_top() { ! convert "$1" -crop 1600x60+0+0 +repage -depth 8 txt:- | grep -qi '#FFFFFF'; }
check "the message stands in white on the picture's corner" wait_for 10 corner_has_white
earlier_picture=$picture
xdotool key Print
check "a second PrintScreen saves another picture" saved_in "$work" "$earlier_picture"
check "which has no message in it: nothing white along its top" no_white_on_top "${picture:-none}"

xdotool key alt+Return
fullscreen() { xs_layout && [[ $XS_WW -eq 1280 && $XS_WH -eq 1024 ]]; }
wait_layout() { local i; for ((i = 0; i < 40; i++)); do "$@" && return 0; sleep 0.25; done; return 1; }
check "Alt+Enter fills the screen" wait_layout fullscreen
park_mouse
check "in fullscreen the picture keeps its shape" test "$XS_PW:$XS_PH" = "1280:960"
check "in fullscreen the field and the captions are where the new layout puts them" wait_for 10 picture_in_layout
check "the bar above the picture is black" wait_for 10 root_is 640 10 "$BLACK"
check "the bar below the picture is black" root_is 640 1015 "$BLACK"
# Messages are drawn on the picture too, for fullscreen hides the title bar: over the
# bar above the picture here, for 3 s, and never into a saved picture.
bar_has() { convert "$shot" -crop 1280x32+0+0 +repage -depth 8 txt:- | grep -qi "$1"; }
bar_black() { ! bar_has '#FFFFFF'; }
earlier_picture=$picture
xdotool key F12
check "F12 in fullscreen saves a picture" saved_in "$work" "$earlier_picture"
check "in fullscreen the message stands in white over the bar above the picture" wait_for 10 bar_has '#FFFFFF'
check "and goes after its few seconds" wait_for 10 bar_black
xdotool key alt+Return
windowed() { xs_layout && [[ $XS_WW -eq 960 && $XS_WH -eq 720 ]]; }
check "Alt+Enter again gives the window back" wait_layout windowed
park_mouse
check "and the picture follows it" wait_for 10 picture_in_layout

# A wide window: bars left and right; the clicks below go through this layout.
xdotool windowsize "$XS_WID" 1000 600
resized() { xs_layout && [[ $XS_WW -eq 1000 && $XS_WH -eq 600 ]]; }
check "the window can be resized" wait_layout resized
park_mouse
check "in the wide window the picture is 800 x 600, centred" test "$XS_PX:$XS_PW:$XS_PH" = "100:800:600"
check "the picture follows the new size" wait_for 10 picture_in_layout
check "the bar left of the picture is black" root_is $((XS_WX + 50)) $((XS_WY + 300)) "$BLACK"
check "the bar right of the picture is black" root_is $((XS_WX + 950)) $((XS_WY + 300)) "$BLACK"

click_run
check "'lance' runs the cells in the frame: white on black" wait_for 10 region_has 61 61 259 139 '#FFFFFF' '#000000'
check "outside the frame the field stays brown" screen_is 10 10 "$BROWN"
# The generation label changes with every generation, whatever the cells do.
check "generations go on" run_goes_on

# F12 saves the picture as PrintScreen does, and is no key for the program.
first_picture=$picture
xdotool key F12
check "F12 saves a picture too" saved_in "$work" "$first_picture"
check "F12 does not stop the run" run_goes_on
check "the title bar says where the picture went" eval '[[ "$(window_name)" == "$XS_TITLE - picture saved as $work/life-"*.png ]]'
check "standard output names the folder" grep -q "^picture saved as $work/life-.*\.png\$" "$work/life.out"

runs_before=$(runs_ended)
xdotool key space
check "a key stops the run" run_stopped
check "after a few seconds the title bar shows the count again" wait_layout count_stands

# A key held in the menu is one keystroke, however long it repeats: it ends the next
# run at once, and only that one.
# (Held longer than the repeat's delay, 660 ms on a fresh X server.)
xdotool keydown a
sleep 1.5
xdotool keyup a
click_run
check "a key held in the menu ends the next run at once" run_ended_at_once
click_run
check "and only that run: the one after goes on" run_goes_on
runs_before=$(runs_ended)
xdotool key space
check "and a key ends it" run_stopped

xs_click 160 194
check "'fin' ends the program" xs_wait_exit 15
check "'fin' exits with 0" exited_with 0
check "and the window is gone" xs_window_gone
# Nothing shown before the words, not even the blank screen they are drawn on.
check "no picture came before the title's words" grep -q "first with anything drawn [0-9.]* ms (0 pictures before it)" \
    "$work/life-1.err"

# --- Run 2: a current directory that cannot take a picture (it is gone): the pictures
# folder the desktop names, and without that the home directory.
mkdir -p "$work/home/Bilder" "$work/config" "$work/gone"
printf '# written by the desktop\nXDG_PICTURES_DIR="$HOME/Bilder"\n' >"$work/config/user-dirs.dirs"
HOME="$work/home" XDG_CONFIG_HOME="$work/config" XS_LIFE_DIR="$work/gone" xs_start_life "$life" ||
    fatal "life opens its window in a folder of its own"
rmdir "$work/gone"
xdotool key F12
check "without a current directory the picture goes to the pictures folder, as standard output says" \
    saved_in "$work/home/Bilder"
rm -rf "$work/home/Bilder"
xdotool key F12
check "without the pictures folder either, it goes to the home directory, as standard output says" \
    saved_in "$work/home"
# A FIFO in the user-dirs file's place is not waited on (nothing will ever write it).
rm "$work/config/user-dirs.dirs"
mkfifo "$work/config/user-dirs.dirs"
xdotool key F12
check "with a FIFO as the user-dirs file, the picture still goes to the home directory" \
    saved_in "$work/home" "$picture"
kill -TERM "$LIFE_PID"
check "that run ends with 0 too" eval 'xs_wait_exit 15 && exited_with 0'

# --- Run 3: in the title, Alt+Up's message stands in for the hint, which comes back; the
# first key the program gets ends it, and the title.
xs_start_life "$life" || fatal "life opens its window for the hint"
check "the hint stands from the start" within 10 hint_stands
xdotool key alt+Up
check "Alt+Up in the title says the new speed in the title bar" \
    within 5 eval '[[ "$(window_name)" == "$XS_TITLE - speed: "* ]]'
check "a few seconds later the hint is back: Alt+Up is no key for the program" within 10 hint_stands
xdotool key a
check "a key ends the hint" within 10 count_stands
park_mouse
check "and the title: the field is brown" wait_for 10 screen_is 10 10 "$BROWN"
kill -TERM "$LIFE_PID"
check "that run ends with 0 too" eval 'xs_wait_exit 15 && exited_with 0'

finish
