#!/usr/bin/env bash
# Measures the windowed `life` under a private Xvfb (a benchmark, not a test), on each
# way of drawing the picture (LIFE_RENDER_PATH=soft: the CPU scales it into the window;
# hard: the renderer, here GL in software), each figure three times and their median:
#   - time from start to the first picture shown and to the first with the title's
#     words (as the program counts them, from its load), and as seen from outside, from
#     the start to the window mapped;
#   - time from the close button to the window gone and to the process gone (goal: well
#     under 300 ms, the program's own end rather than the watchdog's second);
#   - CPU use while idle in the menu, the mouse at rest (goal: under 1 % of a core);
#   - CPU use while a run on the full field shows one generation per refresh (goal:
#     at most 30 % of a core), with pictures and polls (= generations) per second;
#   - generations per second of a run on the full field at --speed=max (goal: 20,000),
#     and in a 4 x 4 frame, where the window's own costs are nearly all there is.
#   bench/window_measure.sh [LIFE_BINARY]   (default: the one ./run builds)
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
life=$(realpath "${1:-$root/build/release/life}")
[[ -x "$life" ]] || { echo "no life binary at $life; build it first"; exit 2; }
command -v Xvfb >/dev/null || { echo "Xvfb is missing: scripts/install-deps test"; exit 2; }

source "$root/tests/platform/window/x_session.sh"
work=$(mktemp -d)
trap 'xs_stop_display; rm -rf "$work"' EXIT
xs_start_display "$work" || exit 1
export LIFE_WINDOW_STATS=1
hz=$(getconf CLK_TCK)
seconds=5  # of each measurement

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# cpu_percent PID SECONDS: the process's CPU use over that time, in % of one core.
cpu_percent() {
    local before after
    before=$(cpu_ticks "$1"); sleep "$2"; after=$(cpu_ticks "$1")
    awk -v t=$((after - before)) -v hz="$hz" -v s="$2" 'BEGIN {printf "%.1f", 100 * t / hz / s}'
}
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
end_life() { kill -TERM "$LIFE_PID"; xs_wait_exit 15; }
# rate_since LINE FIELD: pictures (6) or polls (8) per second in the stats lines after LINE.
rate_since() {
    tail -n +"$(($1 + 1))" "$work/life.err" | awk -v f="$2" '/window stats: at/ {n += $f; t += $11}
        END {if (t > 0) printf "%.0f", n / t; else print 0}'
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
# The full field as the frame, (0,0)-(319,189), with an R-pentomino in the middle.
full_field() {
    xs_click 20 194
    drag 0 0 319 189
    xs_click 70 194
    for cell in "161 94" "162 94" "160 95" "161 95" "161 96"; do xs_click $cell; done
    xs_click 160 100 3  # the right button ends the drawing
}
# measure_runs: clicks "lance" three times, measuring each run, stopping it with a key.
# Sets cpus, pictures and polls (lists of the three).
measure_runs() {
    local mark run
    cpus=(); pictures=(); polls=()
    for run in 1 2 3; do
        park
        xs_click 130 194
        park
        sleep 1
        mark=$(wc -l <"$work/life.err")
        cpus+=("$(cpu_percent "$LIFE_PID" "$seconds")")
        pictures+=("$(rate_since "$mark" 6)")
        polls+=("$(rate_since "$mark" 8)")
        xdotool key space
        sleep 0.5
    done
}

echo "life: $life"
for path in soft hard; do
    export LIFE_RENDER_PATH=$path
    echo
    echo "== LIFE_RENDER_PATH=$path"
    firsts=()
    words=()
    mapped=()
    for run in 1 2 3; do
        start=$(date +%s%N)
        (cd "$work" && exec "$life" >"$work/life.out" 2>"$work/life.err") &
        LIFE_PID=$!
        until xwininfo -name "$XS_TITLE - click or press a key to start" 2>/dev/null | grep -q IsViewable; do
            sleep 0.005
        done
        mapped+=($((($(date +%s%N) - start) / 1000000)))
        sleep 0.3
        end_life
        firsts+=($(sed -n 's/.*first picture \([0-9.]*\) ms.*/\1/p' "$work/life.err"))
        words+=($(sed -n 's/.*first with anything drawn \([0-9.]*\) ms.*/\1/p' "$work/life.err"))
    done
    echo "pictures: $(sed -n 's/.*first with anything drawn [-0-9.]* ms; //p' "$work/life.err")"
    echo "start to first picture: median $(median "${firsts[@]}") ms (${firsts[*]});" \
        "to the title's words: median $(median "${words[@]}") ms (${words[*]});" \
        "to the window mapped, seen from outside: median $(median "${mapped[@]}") ms (${mapped[*]})"

    # The end, from outside: the close button, then the window gone, then the process
    # (a zombie until waited for: its state says when it has ended).
    closed=()
    exited=()
    for run in 1 2 3; do
        xs_start_life "$life" || exit 1
        sleep 0.5
        start=$(date +%s%N)
        wmctrl -i -c "$XS_WID"
        until xs_window_gone; do sleep 0.002; done
        closed+=($((($(date +%s%N) - start) / 1000000)))
        while [[ -e /proc/$LIFE_PID && "$(awk '{print $3}' "/proc/$LIFE_PID/stat" 2>/dev/null)" != Z ]]; do
            sleep 0.002
        done
        exited+=($((($(date +%s%N) - start) / 1000000)))
        xs_wait_exit 15
    done
    echo "the close button to the window gone: median $(median "${closed[@]}") ms (${closed[*]});" \
        "to the process gone: median $(median "${exited[@]}") ms (${exited[*]}) (goal: well under 300 ms)"

    xs_start_life "$life" || exit 1
    end_title
    sleep 1
    idles=()
    for run in 1 2 3; do idles+=("$(cpu_percent "$LIFE_PID" "$seconds")"); done
    echo "idle in the menu, mouse at rest: median $(median "${idles[@]}") % of a core (${idles[*]})"
    full_field
    measure_runs
    echo "run on the full field at the refresh: median $(median "${cpus[@]}") % of a core (${cpus[*]});" \
        "$(median "${pictures[@]}") pictures/s, $(median "${polls[@]}") generations/s"
    xs_click 160 194
    xs_wait_exit 15

    xs_start_life "$life" --speed=max || exit 1
    end_title
    full_field
    measure_runs
    echo "run on the full field at --speed=max: median $(median "${polls[@]}") generations/s (${polls[*]});" \
        "$(median "${pictures[@]}") pictures/s; $(median "${cpus[@]}") % of a core"
    # A frame of 4 x 4 cells: next to nothing to compute, so what is left is the cost of
    # the label, the polls and keyboard tests, and the pictures: the window's ceiling.
    xs_click 20 194
    drag 100 100 103 103
    measure_runs
    echo "run in a 4 x 4 frame at --speed=max: median $(median "${polls[@]}") generations/s (${polls[*]})"
    xs_click 160 194
    xs_wait_exit 15
    echo "exit status after fin: $XS_RC"
done
exit 0
