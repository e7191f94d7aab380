#!/usr/bin/env bash
# The player's controls in the real window: Alt+Right steps, Ctrl+R resets, Ctrl+5 fills
# the frame at random and says its seed, none of them a key for the program; and the
# title bar's count, which follows them and a run at its own pace and never stands on
# the picture. The random fill is checked against life-script's `random SEED` on the
# same frame.
#   LIFE_SCRIPT_BINARY=... LIFE_TITLE_WORDS=... controls_test.sh LIFE_BINARY
# (LIFE_TITLE_WORDS names the title_words tool.)
# Exit 0 passed, 1 failed, 77 skipped (no Xvfb on this machine).
set -u
life=$(realpath "$1")
life_script=$(realpath "${LIFE_SCRIPT_BINARY:?the life-script binary}")
here=$(dirname "$(realpath "$0")")

CHECKS_NAME="window controls"
source "$here/x_session.sh"
source "$here/checks.sh"

xs_start_display "$work" || fatal "a display to test on"

title_is() { [[ "$(window_name)" == "$XS_TITLE - $1" ]] || { echo "  (the title is '$(window_name)')"; return 1; }; }
# count_is G P: the title bar gives that count (either may be a regular expression).
count_is() { [[ "$(window_name)" =~ ^"$XS_TITLE - generation "$1", "$2" cells"?$ ]]; }
count_shown() {
    count_is '([0-9]+)' '([0-9]+)' || { echo "  (the title is '$(window_name)')"; return 1; }
    shown_generation=${BASH_REMATCH[1]}
    shown_population=${BASH_REMATCH[2]}
}
keystrokes() { grep -c '^window stats: keystroke' "$work/life.err"; }
corner_has_white() {
    convert "$shot" -crop "800x30+$((XS_WX + XS_PX))+$((XS_WY + XS_PY))" +repage -depth 8 txt:- | grep -qi '#FFFFFF'
}
# The title's frame inside its border, as RGB bytes' digest, from a picture of the screen
# in any whole scale (an F12 picture's 5 x 6 blocks, or life-script's 320 x 200).
# Nothing when the picture cannot be read.
frame_digest() {
    local bytes
    bytes=$(convert "$1" -sample '320x200!' -crop 199x79+61+61 +repage -depth 8 rgb:- 2>/dev/null | od -An -v -tx1 | tr -d ' \n')
    [[ ${#bytes} -eq $((199 * 79 * 3 * 2)) ]] && md5sum <<<"$bytes"
}
# titles_since LINE: the title bar's texts given since that line of standard error, as
# "COUNT MILLISECONDS REPEATS": how many, from the first to the last, and how many were
# the text the one before had.
titles_since() {
    tail -n +"$(($1 + 1))" "$work/life.err" | sed -n 's/^window stats: title at \([0-9.]*\) ms: \(.*\)$/\1\t\2/p' |
        awk -F'\t' 'NR == 1 {first = $1} {if (NR > 1 && $2 == last) same++; last = $2; t = $1}
            END {printf "%d %d %d\n", NR, t - first, same}'
}
# saved_picture: the file standard output last named as a picture, once it is complete.
saved_picture() {
    local i
    for ((i = 0; i < 40; i++)); do
        picture=$(sed -n "s|^picture saved as \($work/life-[-0-9]*\.png\)\$|\1|p" "$work/life.out" | tail -n1)
        [[ -n "$picture" && -s "$picture" && "$picture" != "${1:-}" ]] && return 0
        sleep 0.25
    done
    return 1
}

# The title's words, the cells the title starts from: what a reset after the title brings back.
words=$("${LIFE_TITLE_WORDS:?the title_words tool}" | od -An -v -tu1 | tr -s ' ' '\n' | grep -cx 15)

xs_start_life "$life" || fatal "life opens its window"
check "while the title runs the hint stands in for the count" within 10 title_is "click or press a key to start"
end_title
park_mouse
check "once the title ends the title bar gives the title's generations and cells" within 10 count_is '[1-9][0-9]*' '[0-9]+'
check "after the title, the field is brown" wait_for 10 screen_is 10 10 "$BROWN"
check "the count is not on the picture" wait_for 10 eval '! corner_has_white && count_shown'

keys_before=$(keystrokes)
xdotool key ctrl+r
check "Ctrl+R brings the title's words back: generation 0 and their cells" within 10 count_is 0 "$words"
check "the frame shows them" wait_for 10 eval 'screen_is 111 96 "$WHITE" && screen_is 112 96 "$WHITE" && screen_is 115 96 "$BLACK"'
xdotool key alt+Right
check "Alt+Right steps: generation 1" within 10 count_is 1 '[0-9]+'
xdotool key alt+Right alt+Right
check "two more: generation 3" within 10 count_is 3 '[0-9]+'
xdotool key ctrl+r
check "Ctrl+R again: generation 0, the words" within 10 count_is 0 "$words"
check "the steps and resets gave the program no keystroke" test "$(keystrokes)" -eq "$keys_before"
# A key the program had been given would end the next run at once.
click_run
check "a run started now goes on" run_goes_on
mark=$(wc -l <"$work/life.err")
sleep 2
read -r titles span repeats < <(titles_since "$mark")
check "during the run the count follows it ($titles titles in $span ms)" test "$titles" -ge 5
check "at most one title every 100 ms" test "$titles" -le $((span / 100 + 1))
check "and never the text the title bar already had" test "$repeats" -eq 0
runs_before=$(runs_ended)
xdotool key space
check "a key stops the run" run_stopped
check "with the menu back, the count is the run's" within 10 count_shown
check "beyond generation 3" test "${shown_generation:-0}" -gt 3
xdotool key ctrl+r
check "Ctrl+R after the run: generation 0, the words" within 10 count_is 0 "$words"

xs_shot "$shot"
before_fill=$(region_digest 61 61 259 139)
xdotool key ctrl+5
check "Ctrl+5 says its seed" within 10 eval '[[ "$(window_name)" =~ ^"$XS_TITLE - random fill, seed "([0-9]+)$ ]]'
seed=${BASH_REMATCH[1]:-0}
park_mouse
check "the frame is filled" wait_for 10 eval '[[ "$(region_digest 61 61 259 139)" != "$before_fill" ]]'
xdotool key F12
check "F12 saves a picture of it" saved_picture
fill=$(frame_digest "${picture:-none}")

# The same frame in life-script: the title ended by a click, then `random SEED`.
cat >"$work/fill.script" <<SCRIPT
poll 40
mouse 0 0 1
poll 1
mouse 0 0 0
poll 2
random $seed
poll 3
png $work/fill.png
status $work/fill.status
mouse 320 194 1
poll 2
mouse 320 194 0
poll 2
SCRIPT
"$life_script" "$work/fill.script" >"$work/script.out" 2>&1
check "life-script fills the same frame from the same seed" test "$?" = 0
check "with the same cells" eval '[[ -n "$fill" && "$(frame_digest "$work/fill.png")" == "$fill" ]]'
population=$(sed -n 's/^generation 0, population \([0-9]*\)$/\1/p' "$work/fill.status" 2>/dev/null)
check "the title bar's count, once the message has gone, is life-script's" within 15 count_is 0 "${population:-none}"
check "and still not on the picture" wait_for 10 eval '! corner_has_white'
xdotool key ctrl+r
sleep 0.5
check "Ctrl+R right after a fill does nothing: there is no start point" count_is 0 "${population:-none}"

xs_click 160 194
check "'fin' ends the program with 0" ends_with 0 15
finish
