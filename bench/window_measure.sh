#!/usr/bin/env bash
# Measures the windowed `life` under a private 1280 x 1024 Xvfb (a benchmark, not a test),
# on each way of drawing the picture (LIFE_RENDER_PATH=soft: the CPU scales it into the
# window, the way taken where there is no graphics device; hard: the renderer, here GL
# drawn on the CPU), each figure three times and their median, each printed beside its
# goal with "met" or "missed" (a figure never changes the exit status: a slow machine
# runs this too):
#   - from the window's map, as an X client beside it sees the MapNotify on the root
#     window, to the first picture on it with the title's words (goal: 30 ms), and as the
#     program counts them, from its load, the first picture and the first with the words
#     (goal: no picture before the words);
#   - time from the close button to the window gone and to the process gone (goal: well
#     under 300 ms, the program's own end rather than the watchdog's second);
#   - CPU use of `life` while idle in the menu, the mouse at rest (goal: under 0.2 % of a
#     core);
#   - on the program's largest frame, columns 0-319 and rows 0-189 (framed with cadre,
#     an R-pentomino drawn in its middle), a run at the default speed, one generation per
#     refresh: the CPU use of `life` (goal: 1.2 % of a core where the CPU draws the
#     picture) and of the X server (goal: 1.5 %), with pictures and polls (= generations)
#     per second (goal: the refresh rate);
#   - generations per second of a run on that frame at --speed=max (goal: 400,000, near
#     what life-script makes there), and in a 4 x 4 frame, where the window's own costs
#     are nearly all there is (no goal: the window's ceiling).
# CPU use is the scheduler's count for all of a process's threads over 5 s.
# The frame's count stands in the title bar during these runs, as it does for a user.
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
seconds=5  # of each measurement

# The X client that sees the map and the words (bench/words_watch.cpp).
watch=""
if c++ -O2 -std=c++20 "$root/bench/words_watch.cpp" -lX11 -o "$work/words_watch" 2>"$work/watch-build.log"; then
    watch=$work/words_watch
else
    echo "words_watch does not build, so the map is not timed from outside:"; cat "$work/watch-build.log"
fi

# The CPU time of every thread of a process so far, in nanoseconds (the scheduler's own
# count: finer than the clock ticks of /proc/PID/stat, which cannot tell 0.1 % from 0).
cpu_ns() {
    local sum=0 ns task
    for task in /proc/"$1"/task/*/schedstat; do
        read -r ns _ <"$task" 2>/dev/null && sum=$((sum + ns))
    done
    echo "$sum"
}
# cpu_percents SECONDS PID...: each process's CPU use over that time, in % of one core.
cpu_percents() {
    local seconds=$1 pid before=() after=() i start end
    shift
    start=$(date +%s%N)
    for pid in "$@"; do before+=("$(cpu_ns "$pid")"); done
    sleep "$seconds"
    for pid in "$@"; do after+=("$(cpu_ns "$pid")"); done
    end=$(date +%s%N)
    for i in "${!before[@]}"; do
        awk -v t=$((after[i] - before[i])) -v w=$((end - start)) 'BEGIN {printf "%.2f ", 100 * t / w}'
    done
    echo
}
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
# verdict VALUE OP GOAL: "met" or "missed" (OP is <=, < or >=); "missed" without a value.
verdict() {
    awk -v v="$1" -v op="$2" -v g="$3" 'BEGIN {
        if (v == "" || v == "-") { print "missed"; exit }
        ok = op == "<=" ? v + 0 <= g + 0 : op == "<" ? v + 0 < g + 0 : v + 0 >= g + 0
        print ok ? "met" : "missed"
    }'
}
end_life() { kill -TERM "$LIFE_PID"; xs_wait_exit 15; }
# rate_since LINE FIELD: pictures (6) or polls (8) per second in the stats lines after LINE.
rate_since() {
    tail -n +"$(($1 + 1))" "$work/life.err" | awk -v f="$2" '/window stats: at/ {n += $f; t += $11}
        END {if (t > 0) printf "%.0f", n / t; else print 0}'
}
park() { xdotool mousemove "$(xs_root_x 300)" "$(xs_root_y 20)"; sleep 0.3; }
# The title takes no click while its words stand (1.5 s): once its run goes, a click ends
# it, and the title bar gives the frame's count where the start hint stood (the count
# comes at most 100 ms after the click).
title_ended() {
    [[ "$(xdotool getwindowname "$XS_WID" 2>/dev/null)" =~ ^"$XS_TITLE - generation "[0-9]+", "[0-9]+" cell"s?$ ]]
}
end_title() {
    local i
    sleep 1.8
    for ((i = 0; i < 5; i++)); do
        xdotool mousemove "$(xs_root_x 10)" "$(xs_root_y 10)"; sleep 0.2
        xs_click 10 10
        park
        title_ended && return 0
    done
    echo "the title did not end: the figures below are not of the frame they name"
}
# A drag as the frame command wants it: at rest before the press and before the release.
drag() {
    xdotool mousemove "$(xs_root_x "$1")" "$(xs_root_y "$2")"; sleep 0.2
    xdotool mousedown 1; sleep 0.2
    xdotool mousemove "$(xs_root_x "$3")" "$(xs_root_y "$4")"; sleep 0.3
    xdotool mouseup 1; sleep 0.2
}
# The largest frame, (0,0)-(319,189), with an R-pentomino in the middle.
largest_frame() {
    xs_click 20 194
    drag 0 0 319 189
    xs_click 70 194
    for cell in "161 94" "162 94" "160 95" "161 95" "161 96"; do xs_click $cell; done
    xs_click 160 100 3  # the right button ends the drawing
}
# measure_runs: clicks "lance" three times, measuring each run, stopping it with a key.
# Sets cpus and servers (of life and of the X server), pictures and polls (lists of the three).
measure_runs() {
    local mark run shares
    cpus=(); servers=(); pictures=(); polls=()
    for run in 1 2 3; do
        park
        xs_click 130 194
        park
        sleep 1
        mark=$(wc -l <"$work/life.err")
        read -ra shares <<<"$(cpu_percents "$seconds" "$LIFE_PID" "$XS_XVFB_PID")"
        cpus+=("${shares[0]}")
        servers+=("${shares[1]}")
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
    firsts=(); words=(); before=(); outside=()
    for run in 1 2 3; do
        if [[ -n $watch ]]; then
            coproc WATCH { "$watch" "$XS_TITLE" 20; }
            read -r _ <&"${WATCH[0]}"  # listening
        fi
        start=$(date +%s%N)
        (cd "$work" && exec "$life" >"$work/life.out" 2>"$work/life.err") &
        LIFE_PID=$!
        if [[ -n $watch ]]; then
            seen=""
            read -r -t 25 seen <&"${WATCH[0]}"
            wait "$WATCH_PID" 2>/dev/null
            read -r _ mapped _ shown <<<"$seen"
            [[ -n ${shown:-} ]] && outside+=("$(awk -v a="$mapped" -v b="$shown" 'BEGIN {printf "%.1f", (b - a) / 1e6}')")
        fi
        sleep 0.5
        end_life
        line=$(grep 'window stats: total' "$work/life.err")
        firsts+=("$(sed -n 's/.*first picture \([0-9.]*\) ms.*/\1/p' <<<"$line")")
        words+=("$(sed -n 's/.*first with anything drawn \([0-9.]*\) ms.*/\1/p' <<<"$line")")
        before+=("$(sed -n 's/.*(\([0-9]*\) pictures before it).*/\1/p' <<<"$line")")
    done
    echo "pictures: $(sed -n 's/.*first with anything drawn [-0-9.]* ms\( ([0-9]* pictures before it)\)\{0,1\}; //p' "$work/life.err")"
    if [[ ${#outside[@]} -gt 0 ]]; then
        echo "from the window's map to the title's words, seen from outside: median $(median "${outside[@]}") ms" \
            "(${outside[*]}); goal at most 30 ms: $(verdict "$(median "${outside[@]}")" "<=" 30)"
    else
        echo "from the window's map to the title's words, seen from outside: not measured; goal at most 30 ms: missed"
    fi
    echo "from the start to the first picture: median $(median "${firsts[@]}") ms (${firsts[*]});" \
        "to the title's words: median $(median "${words[@]}") ms (${words[*]})"
    most=$(printf '%s\n' "${before[@]}" | grep . | sort -g | tail -n1)
    if [[ -n $most ]]; then
        echo "pictures before the title's words: most $most (${before[*]}); goal none: $(verdict "$most" "<=" 0)"
    else
        echo "pictures before the title's words: not counted by this build; goal none: missed"
    fi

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
    for run in 1 2 3; do idles+=("$(cpu_percents "$seconds" "$LIFE_PID")"); done
    idle=$(median "${idles[@]}")
    echo "idle in the menu, mouse at rest: median $idle % of a core (${idles[*]% }); goal under 0.2 %: $(verdict "$idle" "<" 0.2)"
    largest_frame
    measure_runs
    cpu=$(median "${cpus[@]}")
    server=$(median "${servers[@]}")
    if [[ $path == soft ]]; then
        goal="goal at most 1.2 %: $(verdict "$cpu" "<=" 1.2)"
    else
        goal="no goal (GL drawn on the CPU here)"
    fi
    echo "a run on the largest frame at the refresh: life median $cpu % of a core (${cpus[*]}); $goal"
    echo "a run on the largest frame at the refresh: the X server median $server % of a core (${servers[*]});" \
        "goal at most 1.5 %: $(verdict "$server" "<=" 1.5)"
    refresh=$(sed -n 's/.* at \([0-9.]*\) Hz$/\1/p' "$work/life.err" | tail -n1)
    echo "a run on the largest frame at the refresh: median $(median "${pictures[@]}") pictures/s," \
        "$(median "${polls[@]}") generations/s; goal ${refresh:-60} Hz:" \
        "$(verdict "$(median "${polls[@]}")" ">=" "$(awk -v r="${refresh:-60}" 'BEGIN {print r * 0.95}')")"
    xs_click 160 194
    xs_wait_exit 15

    xs_start_life "$life" --speed=max || exit 1
    end_title
    largest_frame
    measure_runs
    max=$(median "${polls[@]}")
    echo "a run on the largest frame at --speed=max: median $max generations/s (${polls[*]});" \
        "$(median "${pictures[@]}") pictures/s; $(median "${cpus[@]}") % of a core;" \
        "goal at least 400000: $(verdict "$max" ">=" 400000)"
    # A frame of 4 x 4 cells: next to nothing to compute, so what is left is the cost of
    # the label, the polls and keyboard tests, and the pictures: the window's ceiling.
    xs_click 20 194
    drag 100 100 103 103
    measure_runs
    echo "a run in a 4 x 4 frame at --speed=max: median $(median "${polls[@]}") generations/s (${polls[*]});" \
        "no goal (the window's own ceiling)"
    xs_click 160 194
    xs_wait_exit 15
    echo "exit status after fin: $XS_RC"
done
exit 0
