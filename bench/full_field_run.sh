#!/usr/bin/env bash
# Generations per second of a run on the program's largest frame on the scripted machine
# (a benchmark, not a test): the script ends the title, frames the whole field with
# "cadre", columns 0-319 and rows 0-189 (the menu's text row below is never framed),
# seeds a patch of it with "dessine" clicks, then runs "lance" for many polls, one
# generation each, and ends with "fin". Start-up, title and clicks are timed away: each
# measurement runs a short and a long script and divides the extra generations by the
# extra time. Median of RUNS measurements.
#   bench/full_field_run.sh [LIFE_SCRIPT_BINARY]   (default: build/life-script)
#   SHORT, LONG: generations of the two runs (default 20000 and 520000); RUNS (default 3)
#   bench/full_field_run.sh --patch   prints the patch those clicks leave, as RLE, for the
#                                     page's measurement of the same run (web_measure.js)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# The same clicks as write_script's, each flipping a cell as dessine does; the live cells
# as RLE, from the top-left corner of the box around them.
if [[ ${1:-} == --patch ]]; then
    awk 'BEGIN {
        srand(1)
        for (i = 0; i < 2500; i++) {
            x = 110 + int(rand() * 100); y = 70 + int(rand() * 60)
            live[x, y] = !live[x, y]
        }
        x0 = 320; y0 = 200; x1 = -1; y1 = -1
        for (key in live) {
            if (!live[key]) continue
            split(key, at, SUBSEP)
            if (at[1] < x0) x0 = at[1]; if (at[1] > x1) x1 = at[1]
            if (at[2] < y0) y0 = at[2]; if (at[2] > y1) y1 = at[2]
        }
        print "x = " (x1 - x0 + 1) ", y = " (y1 - y0 + 1) ", rule = B3/S23"
        out = ""
        for (y = y0; y <= y1; y++) {
            for (x = x0; x <= x1; x++) out = out (live[x, y] ? "o" : "b")
            out = out (y < y1 ? "$" : "!")
        }
        # Runs of one tag as a count and the tag, in lines of at most 70 characters.
        line = ""
        for (i = 1; i <= length(out); i += n) {
            c = substr(out, i, 1)
            for (n = 1; substr(out, i + n, 1) == c && c != "!"; n++) {}
            token = (n > 1 ? n : "") c
            if (length(line) + length(token) > 70) { print line; line = "" }
            line = line token
        }
        print line
    }'
    exit 0
fi
binary=$(realpath "${1:-$root/build/life-script}")
[[ -x "$binary" ]] || { echo "no life-script binary at $binary; build it first"; exit 2; }
short=${SHORT:-20000}
long=${LONG:-520000}
runs=${RUNS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# write_script GENERATIONS FILE
write_script() {
    awk -v generations="$1" 'BEGIN {
        srand(1)
        # The mouse at pixel (column, row) with the buttons, for a number of polls.
        at(0, 0, 1, 1); at(0, 0, 0, 1)                      # the title: one generation
        click(20, 195)                                      # cadre
        at(0, 0, 0, 2); at(0, 0, 1, 2); at(319, 189, 1, 2); at(319, 189, 0, 2)
        click(70, 195)                                      # dessine
        for (i = 0; i < 2500; i++) click(110 + int(rand() * 100), 70 + int(rand() * 60))  # a dense patch
        at(5, 5, 2, 2); at(5, 5, 0, 2)                      # the right button ends drawing
        click(130, 195)                                     # lance
        print "poll " (generations - 1)
        print "key 27"
        print "poll 3"
        click(160, 195)                                     # fin
    }
    function at(x, y, b, n) { print "mouse " 2 * x " " y " " b; print "poll " n }
    function click(x, y) { at(x, y, 0, 2); at(x, y, 1, 2); at(x, y, 0, 2) }' >"$2"
}

# seconds SCRIPT: wall time of one life-script run, which must end with status 0
seconds() {
    local start end
    start=$(date +%s.%N)
    (cd "$work" && "$binary" "$1" >/dev/null) || { echo "life-script failed on $1 (status $?)"; exit 1; }
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" 'BEGIN {printf "%.6f", b - a}'
}

write_script "$short" "$work/short.txt"
write_script "$long" "$work/long.txt"
rates=()
for ((i = 0; i < runs; i++)); do
    t_short=$(seconds "$work/short.txt")
    t_long=$(seconds "$work/long.txt")
    rates+=("$(awk -v s="$t_short" -v l="$t_long" -v g=$((long - short)) 'BEGIN {printf "%.0f", g / (l - s)}')")
    echo "run $((i + 1)): ${short} generations in ${t_short} s, ${long} in ${t_long} s: ${rates[-1]} generations/s"
done
median=$(printf '%s\n' "${rates[@]}" | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}')
echo "life-script, the largest frame: median ${median} generations/s"
