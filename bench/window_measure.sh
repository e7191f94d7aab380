#!/usr/bin/env bash
# Measures the windowed `life` under a private Xvfb (a benchmark, not a test):
#   - CPU use while idle in the menu, the mouse at rest, over 10 s (goal: under 2 % of a core);
#   - time from start to the first picture shown, over 5 starts;
#   - generations per second of a run, in the title's frame and on the full field
#     (goal: one per display refresh, none skipped: pictures = polls = generations).
#   bench/window_measure.sh [LIFE_BINARY]   (default: the one ./run builds)
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
life=$(realpath "${1:-$root/build/release/life}")
[[ -x "$life" ]] || { echo "no life binary at $life; build it first"; exit 2; }
command -v Xvfb >/dev/null || { echo "Xvfb is missing: scripts/install-deps test"; exit 2; }

source "$root/tests/window/x_session.sh"
work=$(mktemp -d)
trap 'xs_stop_display; rm -rf "$work"' EXIT
xs_start_display "$work" || exit 1
export LIFE_WINDOW_STATS=1
hz=$(getconf CLK_TCK)

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# cpu_percent PID SECONDS: the process's CPU use over that time, in % of one core.
cpu_percent() {
    local before after
    before=$(cpu_ticks "$1"); sleep "$2"; after=$(cpu_ticks "$1")
    awk -v t=$((after - before)) -v hz="$hz" -v s="$2" 'BEGIN {printf "%.2f", 100 * t / hz / s}'
}
end_life() { kill -TERM "$LIFE_PID"; xs_wait_exit 15; }
# Pictures and polls per second from the stats lines after line FIRST.
rates_since() {
    tail -n +"$(($1 + 1))" "$work/life.err" | awk '/window stats: at/ {p += $6; q += $8; t += $11; n++}
        END {if (t > 0) printf "%.1f pictures/s, %.1f polls/s over %d s", p / t, q / t, n; else print "no data"}'
}
park() { xdotool mousemove "$(xs_root_x 300)" "$(xs_root_y 20)"; sleep 0.3; }
end_title() {
    xdotool mousemove "$(xs_root_x 10)" "$(xs_root_y 10)"; sleep 0.2
    xs_click 10 10
    park
}
# A drag as the frame command wants it: at rest before the press and before the release.
drag() {
    xdotool mousemove "$(xs_root_x "$1")" "$(xs_root_y "$2")"; sleep 0.2
    xdotool mousedown 1; sleep 0.2
    xdotool mousemove "$(xs_root_x "$3")" "$(xs_root_y "$4")"; sleep 0.3
    xdotool mouseup 1; sleep 0.2
}

echo "life: $life"
echo

# 1. Start to first picture.
firsts=()
windows=()
for run in 1 2 3 4 5; do
    start=$(date +%s%N)
    (cd "$work" && exec "$life" >"$work/life.out" 2>"$work/life.err") &
    LIFE_PID=$!
    until xwininfo -name "$XS_TITLE" 2>/dev/null | grep -q IsViewable; do sleep 0.005; done
    mapped=$(date +%s%N)
    windows+=($(((mapped - start) / 1000000)))
    sleep 0.3
    end_life
    firsts+=($(sed -n 's/.*first picture \([0-9.]*\) ms.*/\1/p' "$work/life.err"))
done
pacing=$(sed -n 's/.*after start; //p' "$work/life.err")
echo "pacing: $pacing"
echo "start to first picture (ms, 5 starts): ${firsts[*]}"
echo "start to window mapped, seen from outside (ms, 5 starts): ${windows[*]}"

# 2. Idle in the menu.
xs_start_life "$life" || exit 1
end_title
sleep 1
echo "CPU idle in the menu, mouse at rest, 10 s: $(cpu_percent "$LIFE_PID" 10) % of one core"
xdotool mousemove 5 5  # outside the window
sleep 0.5
echo "CPU idle in the menu, mouse outside the window, 5 s: $(cpu_percent "$LIFE_PID" 5) % of one core"

# measure_run WHAT: click "lance", measure 10 s of the run, stop it with a key.
measure_run() {
    local mark cpu
    park
    xs_click 130 194
    park
    sleep 1
    mark=$(wc -l <"$work/life.err")
    cpu=$(cpu_percent "$LIFE_PID" 10)
    echo "run $1: $(rates_since "$mark"); CPU $cpu % of one core"
    [[ -n "${2:-}" ]] && import -window "$XS_WID" "$2"
    xdotool key space
    sleep 0.5
}

# 3a. A run in the title's frame, on the title's cells.
measure_run "in the title frame (201 x 81 cells)"

# 3b. A run on the full field: frame (0,0)-(319,189), an R-pentomino in the middle.
xs_click 20 194
drag 0 0 319 189
xs_click 70 194
for cell in "161 94" "162 94" "160 95" "161 95" "161 96"; do
    xs_click $cell
done
xs_click 160 100 3  # the right button ends the drawing
measure_run "on the full field (320 x 190 cells)" "$work/full-field.png"
xs_click 160 194
xs_wait_exit 15
echo "exit status after fin: $XS_RC"
[[ -n "${KEEP_SHOT:-}" ]] && cp "$work/full-field.png" "$KEEP_SHOT"
exit 0
