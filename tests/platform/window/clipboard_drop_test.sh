#!/usr/bin/env bash
# The clipboard and drops in the real window, against peers of the test's own
# (x_peer.py, on python3-xlib): files and text dropped by an XDND source (a pattern file,
# a FIFO whose writer stays silent, text with an empty row, RLE text), and Ctrl+V from
# clipboard owners that answer in pieces (INCR), give more than a pattern may be, hold a
# NUL byte, never answer, or hold a file as a file manager copies one. Judged from the
# title bar, standard error and F12 pictures.
#   clipboard_drop_test.sh LIFE_BINARY
# Exit 0 passed, 1 failed, 77 skipped (no Xvfb on this machine).
set -u
life=$(realpath "$1")
here=$(dirname "$(realpath "$0")")

CHECKS_NAME="window clipboard and drops"
source "$here/x_session.sh"
source "$here/checks.sh"

# python3-xlib is Debian's, for Debian's python3.
python=/usr/bin/python3
[[ -x $python ]] || python=$(command -v python3)
"$python" -c 'import Xlib' 2>/dev/null ||
    fatal "python3-xlib, for the test's clipboard owners and drag source, is missing; scripts/install-deps test installs it"
peer() { "$python" "$here/x_peer.py" "$@"; }

xs_start_display "$work" || fatal "a display to test on"

picture_is() { [[ "$(xs_rgb "$saved_file" $((5 * $1 + 2)) $((6 * $2 + 3)))" == "$3" ]]; }
# The message in the title bar, with or without a placed pattern's name before it.
title_is() {
    local name
    name=$(window_name)
    [[ "$name" == "$XS_TITLE - $1" || "$name" == "$XS_TITLE - "*" - $1" ]]
}
title_says() { within "${2:-10}" title_is "$1"; }
# The pattern placed once the menu is back: parks the mouse, waits for the cell, saves a picture.
placed_picture() {
    park_mouse
    wait_for 10 screen_is "$1" "$2" "$WHITE" && xdotool key F12 && saved picture
}
refusals() { grep -c '^life: ' "$work/life.err"; }
now() { date +%s.%N; }
# seconds_since START: the time since START (from now), in seconds.
seconds_since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.2f", b - a }'; }
at_least() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }
# pictures_saved: how many pictures standard output has named.
pictures_saved() { grep -c '^picture saved as ' "$work/life.out"; }

# Peers run in the background, their output in the work folder; stopped at the end.
peers=()
start_peer() {  # start_peer NAME ARGUMENT...: output in $work/NAME.peer
    local name=$1
    shift
    peer "$@" >"$work/$name.peer" 2>&1 &
    peers+=($!)
}
peer_said() { grep -q "$2" "$work/$1.peer"; }
stop_peers() { local p; for p in "${peers[@]}"; do kill "$p" 2>/dev/null; done; peers=(); }
trap 'stop_peers; xs_stop_display; rm -rf "$work"' EXIT
# own_clipboard NAME MODE FILE: a clipboard owner, once it owns the clipboard.
own_clipboard() {
    start_peer "$1" own "$2" "$3"
    within 10 peer_said "$1" '^owner '
}

xs_start_life "$life" || fatal "life opens its window"
end_title
park_mouse

# --- Drops. The glider's 3 x 3 box goes at column 1 + (318 - 3) / 2, row 1 + (188 - 3) / 2.
printf '!Name: Glider\n.O.\n..O\nOOO\n' >"$work/my glider.cells"
peer drop "$XS_WID" file "$work/my glider.cells" >"$work/drop.peer" 2>&1
check "a drag source is sent to the window's proxy, and its drop is accepted" \
    eval 'grep -q "^proxy" "$work/drop.peer" && grep -q "^finished 1" "$work/drop.peer"'
check "a dropped file is opened, named as it is (%20 is a space)" title_says "pattern my glider.cells opened, 3 x 3"
check "placed at the menu, the glider whole" eval 'placed_picture 159 93 &&
    picture_is 160 94 "$WHITE" && picture_is 158 95 "$WHITE" && picture_is 158 94 "$BLACK"'

# Text with an empty row: three rows, the middle one dead (SDL's drops would leave it out,
# and offer each line alone).
printf 'OOO\n\nOOO\n' >"$work/rows.txt"
refused_before=$(refusals)
check "dropped text is accepted and finished" eval 'peer drop "$XS_WID" text "$work/rows.txt" >"$work/drop.peer" 2>&1'
check "dropped text is offered once, whole: its empty line is a dead row" \
    title_says "pattern from the dropped text opened, 3 x 3"
check "placed as three rows: live, dead, live" eval 'placed_picture 158 93 &&
    picture_is 159 93 "$WHITE" && picture_is 159 94 "$BLACK" && picture_is 159 95 "$WHITE"'

printf 'x = 3, y = 1\n3o!\n' >"$work/blinker.txt"
check "dropped RLE text is accepted and finished" eval 'peer drop "$XS_WID" text "$work/blinker.txt" >"$work/drop.peer" 2>&1'
check "dropped RLE text is opened once" title_says "pattern from the dropped text opened, 3 x 1"
check "with no refusal of a line on its own" test "$(refusals)" -eq "$refused_before"

# A source that does not go by the proxy reaches SDL, which hands the text over a line at
# a time: still offered once.
printf 'x = 4, y = 1\n4o!\n' >"$work/four.txt"
refused_before=$(refusals)
check "a source that ignores the proxy has its drop accepted too" \
    eval 'peer drop-direct "$XS_WID" text "$work/four.txt" >"$work/drop.peer" 2>&1'
check "its RLE text is opened once" title_says "pattern from the dropped text opened, 4 x 1"
check "with no refusal of a line on its own" test "$(refusals)" -eq "$refused_before"

# A FIFO whose writer holds it open and writes nothing: the window goes on, and the file
# is refused after 3 s.
mkfifo "$work/silent.fifo"
(exec 7<>"$work/silent.fifo"; sleep 60) &
writer=$!
peer drop "$XS_WID" file "$work/silent.fifo" >"$work/fifo.peer" 2>&1
dropped_at=$(now)
xdotool key F12
check "while a dropped FIFO gives nothing, the window goes on (F12 saves a picture)" saved picture
check "and after 3 s the FIFO is refused" title_says "cannot read silent.fifo: it gave no data in 3 seconds" 10
waited=$(seconds_since "$dropped_at")
check "not before ($waited s)" at_least "$waited" 2.5
check "the refusal on standard error too" grep -q "^life: cannot read silent.fifo: it gave no data in 3 seconds$" "$work/life.err"
kill "$writer" 2>/dev/null

# --- The clipboard. An owner that never answers: the window goes on while it waits, the
# wait ends after 3 s, and the owner keeps the clipboard.
printf 'x = 1, y = 1\no!\n' >"$work/one.rle"
own_clipboard deaf deaf "$work/one.rle" || fatal "a deaf clipboard owner"
deaf_window=$(sed -n 's/^owner //p' "$work/deaf.peer")
pictures_before=$(pictures_saved)
asked_at=$(now)
xdotool key ctrl+v F12
# SDL's own clipboard held the window up a second; here the key is handled at the next pump.
for ((i = 0; i < 100; i++)); do
    [[ $(pictures_saved) -gt $pictures_before ]] && break
    sleep 0.02
done
took=$(seconds_since "$asked_at")
check "while the owner does not answer, a key after Ctrl+V is handled at once ($took s)" \
    eval '[[ $(pictures_saved) -gt $pictures_before ]] && ! at_least "$took" 0.8'
check "Ctrl+V was asked of the owner" within 5 peer_said deaf '^ignored'
check "the wait ends with the clipboard's silence said" title_says "the clipboard did not answer" 10
waited=$(seconds_since "$asked_at")
check "after 3 s ($waited s)" at_least "$waited" 2.5
check "the owner still owns the clipboard" test "$(peer owner)" = "$deaf_window"
check "and was never told it lost it" eval '! peer_said deaf "lost the clipboard"'
stop_peers

# A large pattern, in INCR pieces: 20,000 comment lines and a full 318 x 188 box.
{
    for ((i = 0; i < 20000; i++)); do echo "#C line $i of a long comment"; done
    echo "x = 318, y = 188"
    echo "318o\$186\$318o!"
} >"$work/large.rle"
own_clipboard incr incr "$work/large.rle" || fatal "an INCR clipboard owner"
xdotool key ctrl+v
check "an INCR transfer is read whole ($(stat -c %s "$work/large.rle") bytes)" \
    title_says "pattern from the clipboard opened, 318 x 188"
check "in pieces, to their end" within 5 peer_said incr '^done'
stop_peers

# More than a pattern may be, in pieces: the limit's own message, and the owner finishes.
head -c 1048600 /dev/zero | tr '\0' '#' >"$work/huge.rle"
own_clipboard huge incr "$work/huge.rle" || fatal "an owner of 1 MiB and more"
xdotool key ctrl+v
check "more than 1 MiB is refused with the limit's message" \
    title_says "the clipboard: larger than 1 MiB (1,048,576 bytes), not read"
check "and the owner's transfer still runs to its end" within 10 peer_said huge '^done'
stop_peers

# A NUL byte is kept, so the refusal names its line.
printf 'x = 3, y = 2\n3o$\no\0o!\n' >"$work/nul.rle"
own_clipboard nul plain "$work/nul.rle" || fatal "an owner of text with a NUL"
xdotool key ctrl+v
check "text with a NUL byte is refused at the NUL's line" \
    within 10 grep -q "^life: the clipboard:3: unexpected .*x00" "$work/life.err"
stop_peers

# A small one in one piece still opens.
own_clipboard small plain "$work/blinker.txt" || fatal "a clipboard owner"
xdotool key ctrl+v
check "a plain answer opens" title_says "pattern from the clipboard opened, 3 x 1"
stop_peers

# A file copied in a file manager is opened, rather than its name taken as text.
own_clipboard copied file "$work/my glider.cells" || fatal "a clipboard owner of a file"
xdotool key ctrl+v
check "a file copied to the clipboard is opened" title_says "pattern my glider.cells opened, 3 x 3"
check "asked for as a file list" peer_said copied '^served text/uri-list'
stop_peers

# The close button while a dropped FIFO is being read.
(exec 7<>"$work/silent.fifo"; sleep 60) &
writer=$!
peer drop "$XS_WID" file "$work/silent.fifo" >/dev/null 2>&1
wmctrl -i -c "$XS_WID"
check "the close button ends life while a dropped FIFO gives nothing" ends_with 0 5
kill "$writer" 2>/dev/null
finish
