#!/usr/bin/env bash
# `life` before any window: its options, bad arguments, and no display to open one on.
#   command_line_test.sh LIFE_BINARY
set -u
life=$1
passed=0
failed=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# expect NAME STATUS STDOUT_PATTERN STDERR_PATTERN STDERR_LINES -- COMMAND...
# An empty pattern means that stream must be empty.
expect() {
    local name=$1 status=$2 out=$3 err=$4 lines=$5
    shift 6
    LD_PRELOAD="${LIFE_TEST_PRELOAD:-}" "$@" >"$work/out" 2>"$work/err" </dev/null
    local got=$?
    local problems=""
    [[ $got -eq $status ]] || problems+=" exit $got, not $status;"
    matches() { if [[ -z "$1" ]]; then [[ ! -s "$2" ]]; else grep -Eq -- "$1" "$2"; fi; }
    matches "$out" "$work/out" || problems+=" stdout is not /$out/;"
    matches "$err" "$work/err" || problems+=" stderr is not /$err/;"
    [[ $(wc -l <"$work/err") -eq $lines ]] || problems+=" stderr has $(wc -l <"$work/err") lines, not $lines;"
    if [[ -z "$problems" ]]; then
        echo "ok: $name"
        passed=$((passed + 1))
    else
        echo "FAILED: $name:$problems"
        sed 's/^/  stdout: /' "$work/out"
        sed 's/^/  stderr: /' "$work/err"
        failed=$((failed + 1))
    fi
}

expect "--help prints the usage and exits 0" 0 '^usage: life' '' 0 -- "$life" --help
expect "--version prints the version and exits 0" 0 '^life [0-9]+\.[0-9]+' '' 0 -- "$life" --version
expect "an unknown option is a usage error" 2 '' "unknown argument '--bogus'.*usage: life" 1 -- "$life" --bogus
expect "a pattern file that is not there ends life with 1" 1 '' "^life: cannot read x.txt: no such file" 1 -- \
    "$life" x.txt
printf 'x = 3, y = 3\nbo$2bq$3o!\n' >"$work/bad.rle"
expect "a refused pattern ends life with 1 and its fault" 1 '' "^life: $work/bad.rle:2: unexpected 'q'" 1 -- \
    "$life" "$work/bad.rle"
expect "a directory is no pattern file" 1 '' "^life: cannot read $work: " 1 -- "$life" "$work"
expect "--patterns lists the library" 0 '^gosper-glider-gun$' '' 0 -- "$life" --patterns
expect "two patterns are too many arguments" 2 '' 'too many arguments' 1 -- "$life" glider acorn
# A good pattern is taken, and then the missing display is what stops it.
expect "a library name is taken and said, and then the display is missing" 1 \
    '^pattern glider.rle opened, 3 x 3$' 'DISPLAY' 1 -- \
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$life" --speed=max glider
expect "two arguments are a usage error" 2 '' 'too many arguments.*usage' 1 -- "$life" --help --version
expect "--help names --speed and the speed keys" 0 '--speed=max.*' '' 0 -- "$life" --help
expect "--help names F12" 0 'F12' '' 0 -- "$life" --help
# A speed is a whole number from 1 to 1000000, or max: anything else is a usage error.
for bad in 0 -3 1000001 1.5 fast MAX "" 12x; do
    expect "--speed=$bad is a usage error" 2 '' "--speed takes a whole number from 1 to 1000000, or max, not '$bad'" 1 -- \
        "$life" "--speed=$bad"
done
expect "--speed without a value is a usage error" 2 '' '--speed needs a value' 1 -- "$life" --speed
expect "--speed with another option is too many arguments" 2 '' 'too many arguments' 1 -- "$life" --speed=5 --help
# A good speed is taken, and then the missing display is what stops it.
for good in 1 60 1000000 max; do
    expect "--speed=$good is taken" 1 '' 'DISPLAY' 1 -- env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$life" "--speed=$good"
done
expect "without a window system: one line naming why, exit 1" 1 '' 'DISPLAY' 1 -- \
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$life"
# Display 1000 + the shell's process number: no X server listens there.
expect "with an X display that is not there: one line naming it, exit 1" 1 '' "X display ':$((1000 + $$ % 5000))'" 1 -- \
    env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=":$((1000 + $$ % 5000))" "$life"

echo "command line: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
