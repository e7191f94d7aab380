#!/usr/bin/env bash
# The benchmark commands the docs quote (docs/performance.md, docs/hacking.md), each run
# once and briefly, as a reader would copy them: each must run to its end (within 15
# minutes) and print its figures, those with a goal beside it with "met" or "missed". No
# figure is judged (a benchmark's numbers are for the machine it ran on). Every benchmark command in a doc's sh block must be one run here,
# and every one run here must be quoted in a doc, so that what the docs say is what CI
# proves. Run from the checkout by .ci/run, after ./test (build/test, build/page) and ./run
# (build/release).
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
# ran NAME PATTERN COMMAND...: the command ends with 0 and prints a line matching PATTERN;
# what it printed stays in $work/NAME.
ran() {
    local name=$1 pattern=$2
    shift 2
    if "$@" >"$work/$name" 2>&1 && grep -Eq "$pattern" "$work/$name"; then
        echo "ok: $name: $(grep -E "$pattern" "$work/$name" | tail -n1)"
    else
        echo "FAILED: $name; it printed:"
        tail -n 20 "$work/$name"
        failed=1
    fi
}
# The docs' benchmark commands: the lines of their sh blocks that start a benchmark (after
# any VAR=value), comments and repeated blanks dropped.
quoted_commands() {
    local doc
    for doc in README.md docs/*.md; do
        awk '/^```/ { block = ($0 ~ /^```sh/); next } block' "$doc"
    done | sed -e 's/[[:space:]]#.*$//' -e 's/[[:space:]]\+/ /g' -e 's/^ //' -e 's/ $//' |
        grep -E '^([A-Z_]+=[^ ]* )*(node )?(bench/|build/life_bench)' | sort -u
}
# proves DOC_COMMAND: the next ran proves that command as a doc quotes it.
declare -A proven=()
proves() { proven[$1]=1; }

# printed NAME COUNT PATTERN WHAT: COUNT lines of what NAME printed match PATTERN.
printed() {
    local count
    count=$(grep -Ec "$3" "$work/$1")
    if [[ $count -eq $2 ]]; then echo "ok: $1 printed $4"; else echo "FAILED: $1 printed $4 $count times, not $2"; failed=1; fi
}

cmake --build build/release -j"$(nproc)" --target life-script >"$work/build.log" 2>&1 ||
    { echo "FAILED: building build/release/life-script"; tail -n 20 "$work/build.log"; exit 1; }

# The doc's flags are given as it gives them (an unknown one fails the run), then briefer ones.
proves "build/life_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true --benchmark_min_time=0.2"
ran "life_bench" "^Label/blit" \
    build/test/life_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true --benchmark_min_time=0.2 \
    --benchmark_repetitions=1 --benchmark_min_time=0.001 --benchmark_filter='largest_frame|Label|Floor'
# The program's largest frame is the main figure: the run command's generation on it.
printed "life_bench" 1 "^RunCommandGeneration/largest_frame/reference " "a run command's generation on the largest frame"

# Short runs: the commands, not their figures, are what is checked here.
export SHORT=2000 LONG=22000 RUNS=1
proves "bench/full_field_run.sh build/release/life-script"
ran "full_field_run.sh-native" "^life-script, the largest frame: median [0-9]+ generations/s$" \
    bench/full_field_run.sh build/release/life-script
proves "bench/full_field_run.sh build/page/life-script.js"
ran "full_field_run.sh-wasm" "^life-script, the largest frame: median [0-9]+ generations/s$" \
    bench/full_field_run.sh build/page/life-script.js
proves "LIFE_SCRIPT_SIMD=0 bench/full_field_run.sh build/page/life-script.js"
ran "full_field_run.sh-wasm-portable" "^life-script, the largest frame: median [0-9]+ generations/s$" \
    env LIFE_SCRIPT_SIMD=0 bench/full_field_run.sh build/page/life-script.js
proves "bench/full_field_run.sh --patch"
ran "full_field_run.sh--patch" "!$" bench/full_field_run.sh --patch
proves "node bench/web_measure.js build/page build/release/life-script"
ran "web_measure.js" "^native life-script, the largest frame: median [0-9]+" \
    timeout 900 node bench/web_measure.js build/page build/release/life-script
printed "web_measure.js" 2 "a run on the largest frame at \?speed=max.*: [0-9]+ generations per second" \
    "a run on the largest frame on each build"
printed "web_measure.js" 1 "^from the first picture to the title's words: .*; goal at most 30 ms: (met|missed)$" \
    "the title's words beside their goal"
printed "web_measure.js" 1 "the renderer median [0-9.]+ % of a core .*; goal at most 8 %: (met|missed)$" \
    "the renderer's CPU in a run beside its goal"
printed "web_measure.js" 1 "^the floor, a page with nothing but a [0-9]+ x [0-9]+ canvas: .* [0-9.]+ % with one that changes" \
    "the floor a bare canvas sets beside it"
printed "web_measure.js" 1 "^the renderer's memory over ten reloads .*; goal within 10 MB: (met|missed)$" \
    "the renderer's memory beside its goal"
# Its clicks are timed by fixed pauses, right for a benchmark on a quiet machine: only
# that it ran through both ways of drawing is checked, not how its runs ended.
proves "bench/window_measure.sh"
ran "window_measure.sh" "^exit status after fin:" timeout 900 bench/window_measure.sh
printed "window_measure.sh" 2 "to the title's words: median [0-9.]+ ms" "the first picture on both paths"
printed "window_measure.sh" 2 "to the process gone: median [0-9]+ ms" "the end's time on both paths"
printed "window_measure.sh" 2 "^from the window's map to the title's words, .*; goal at most 30 ms: (met|missed)$" \
    "the map to the title's words beside their goal, on both paths"
printed "window_measure.sh" 2 "^idle in the menu, .*; goal under 0.2 %: (met|missed)$" "idle beside its goal, on both paths"
printed "window_measure.sh" 1 "^a run on the largest frame at the refresh: life median .*; goal at most 1.2 %: (met|missed)$" \
    "the run's CPU beside its goal"
printed "window_measure.sh" 2 "^a run on the largest frame at the refresh: the X server .*; goal at most 1.5 %: (met|missed)$" \
    "the X server's CPU beside its goal, on both paths"
printed "window_measure.sh" 2 "^a run on the largest frame at --speed=max: median [0-9]+ generations/s.*: (met|missed)$" \
    "the largest frame at --speed=max beside its goal, on both paths"

quoted=$(quoted_commands)
while IFS= read -r command; do
    [[ -z $command || -n ${proven[$command]:-} ]] ||
        { echo "FAILED: a doc quotes '$command', which this test does not run"; failed=1; }
done <<<"$quoted"
for command in "${!proven[@]}"; do
    grep -qxF -- "$command" <<<"$quoted" ||
        { echo "FAILED: '$command' is run here but no doc quotes it"; failed=1; }
done
echo "the docs quote $(grep -c . <<<"$quoted") benchmark commands; ${#proven[@]} are run here"

[[ $failed -eq 0 ]] && echo "benchmark commands: all ran"
exit $failed
