#!/usr/bin/env bash
# `life` before any window: its options, bad arguments, names on the command line, a
# signal while it reads a pattern, and no display to open one on.
#   command_line_test.sh LIFE_BINARY
set -u
life=$(realpath "$1")
source "$(dirname "${BASH_SOURCE[0]}")/../../support/check.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A pipe whose reading end is closed, on descriptor 8: a FIFO opened both ways, then
# for writing only, and the first descriptor closed.
mkfifo "$work/pipe"
exec 7<>"$work/pipe" 8>"$work/pipe" 7>&-
# Opens descriptor FD for where the command's standard output or error goes (expect's
# STDOUT= and STDERR=): file (read back), full (/dev/full) or closed (the pipe above,
# whose reader is gone).
open_target() {
    case $2 in
        full) eval "exec $1>/dev/full" ;;
        closed) eval "exec $1>&8" ;;
        *) eval "exec $1>\"\$3\"" ;;
    esac
}

# also DESCRIPTION COMMAND...: one more check, on what the last expect left in out and err;
# a failure shows that stdout.
also() {
    local before=$failed
    check "$@"
    [[ $failed -eq $before ]] || sed 's/^/  stdout: /' "$work/out"
}
# expect NAME STATUS STDOUT_PATTERN STDERR_PATTERN STDERR_LINES -- COMMAND...
# An empty pattern means that stream must be empty. Every message is plain text: no
# control byte but the newline, no bidirectional control. STDERR=terminal runs the
# command with standard error (and input) on a terminal, as from a shell: script(1)'s
# pseudo-terminal, whose output is read back without the CR the terminal adds. script(1)
# hands the command to $SHELL, which CI may leave as /bin/sh; %q's quoting is bash's.
expect() {
    local name=$1 status=$2 out=$3 err=$4 lines=$5
    shift 6
    : >"$work/out"
    : >"$work/err"
    open_target 5 "${STDOUT:-file}" "$work/out"
    local got
    if [[ ${STDERR:-file} == terminal ]]; then
        SHELL=$BASH script -eqc "LD_PRELOAD=$(printf %q "${LIFE_TEST_PRELOAD:-}") $(printf '%q ' "$@") >&5" /dev/null \
            </dev/null | tr -d '\r' >"$work/err"
        got=${PIPESTATUS[0]}
        exec 5>&-
    else
        open_target 6 "${STDERR:-file}" "$work/err"
        LD_PRELOAD="${LIFE_TEST_PRELOAD:-}" "$@" >&5 2>&6 </dev/null
        got=$?
        exec 5>&- 6>&-
    fi
    local problems=""
    [[ $got -eq $status ]] || problems+=" exit $got, not $status;"
    matches() { if [[ -z "$1" ]]; then [[ ! -s "$2" ]]; else grep -Eq -- "$1" "$2"; fi; }
    matches "$out" "$work/out" || problems+=" stdout is not /$out/;"
    matches "$err" "$work/err" || problems+=" stderr is not /$err/;"
    [[ $(wc -l <"$work/err") -eq $lines ]] || problems+=" stderr has $(wc -l <"$work/err") lines, not $lines;"
    local controls='[\x01-\x09\x0b-\x1f\x7f]|\xe2\x80[\xaa-\xae]|\xe2\x81[\xa6-\xa9]'
    if LC_ALL=C grep -qP "$controls" "$work/out" "$work/err"; then
        problems+=" the output holds control bytes;"
    fi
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
expect "-h is --help" 0 '^usage: life' '' 0 -- "$life" -h
expect "-h with another argument is too many arguments" 2 '' 'too many arguments' 1 -- "$life" -h glider
expect "--help says the speed keys work before a run too" 0 'during a run or before one' '' 0 -- "$life" --help
expect "--help keeps the pictures folder and its variable on one line" 0 '^the pictures folder \(XDG_PICTURES_DIR\), ' \
    '' 0 -- "$life" --help
expect "--version prints the version and exits 0" 0 '^life [0-9]+\.[0-9]+' '' 0 -- "$life" --version
expect "an unknown option is a usage error" 2 '' "unknown argument '--bogus'.*usage: life" 1 -- "$life" --bogus
# From a terminal a pattern refused ends life before any window, with the reason: the one
# line, though a window could open (without a display, trying to would be a second line).
printf 'x = 3, y = 3\nbo$2bq$3o!\n' >"$work/bad.rle"
printf 'x = 400, y = 1\n400o!\n' >"$work/wide.rle"
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER)
STDERR=terminal expect "from a terminal, a pattern file that is not there ends life with 1" 1 '' \
    "^life: cannot read x.txt: no such file" 1 -- "${no_display[@]}" "$life" x.txt
STDERR=terminal expect "from a terminal, a refused pattern ends life with 1 and its fault" 1 '' \
    "^life: $work/bad.rle:2: unexpected 'q'" 1 -- "${no_display[@]}" "$life" "$work/bad.rle"
STDERR=terminal expect "from a terminal, a directory is no pattern file" 1 '' "^life: cannot read $work: " 1 -- \
    "${no_display[@]}" "$life" "$work"
STDERR=terminal expect "from a terminal, a pattern too large for the field ends life with 1" 1 '' \
    "^life: $work/wide\\.rle:1: the header's size 400 x 1 is larger than the field's" 1 -- "${no_display[@]}" "$life" "$work/wide.rle"
# Started from the desktop, standard error is no terminal and nobody reads it: the refusal
# is still written there, and the program goes on to its window, which says it (here no
# display stops it, the second line).
expect "with standard error no terminal, a pattern file that is not there goes on to the window" 1 '' \
    "^life: cannot read x.txt: no such file" 2 -- "${no_display[@]}" "$life" x.txt
expect "with standard error no terminal, a refused pattern is said and the window comes next" 1 '' \
    "^life: $work/bad.rle:2: unexpected 'q'" 2 -- "${no_display[@]}" "$life" "$work/bad.rle"
if sed -n 2p "$work/err" | grep -q '^life: cannot open a window, no display available'; then
    echo "ok: and the line after the refusal is the window that could not open"
    passed=$((passed + 1))
else
    echo "FAILED: the line after the refusal is not the window that could not open"
    failed=$((failed + 1))
fi
expect "--patterns lists the library" 0 '^gosper-glider-gun$' '' 0 -- "$life" --patterns
expect "two patterns are too many arguments" 2 '' 'too many arguments' 1 -- "$life" glider acorn

# What a message quotes of a name is escaped once, where the message is made: a file the
# reader refuses, a directory, as a backslash and an escape character show.
mkdir -p "$work/names" "$work/names/"$'bs\\dir' "$work/names/glider"
printf 'junk\n' >"$work/names/"$'bad\\\e.rle'
STDERR=terminal expect "a refused file's name is escaped once" 1 '' '^life: bad\\\\\\x1b\.rle: not a pattern file' 1 -- \
    env -C "$work/names" "$life" $'bad\\\e.rle'
STDERR=terminal expect "a directory's name is escaped once" 1 '' '^life: cannot read bs\\\\dir: Is a directory' 1 -- \
    env -C "$work/names" "$life" $'bs\\dir'
# A name taken in the current folder: a looping link is reported as one; a directory
# leaves the library's pattern of that name to it.
ln -s loop "$work/names/loop"
STDERR=terminal expect "a looping link is said as such" 1 '' '^life: cannot read loop: Too many levels of symbolic links$' 1 -- \
    env -C "$work/names" "$life" loop
expect "a directory named as a library pattern does not hide it" 1 '^pattern glider.rle opened, 3 x 3$' 'DISPLAY' 1 -- \
    env -C "$work/names" -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$life" glider
# The library's names, whatever bytes they hold, shown as text, one a line.
mkdir -p "$work/copy/share/life/patterns"
cp "$life" "$work/copy/life"
for name in $'esc\e' $'bel\a' $'new\nline'; do printf 'x = 1, y = 1\no!\n' >"$work/copy/share/life/patterns/$name.rle"; done
expect "--patterns escapes the names" 0 '^new\\nline$' '' 0 -- "$work/copy/life" --patterns
also "--patterns gives each name one line, escaped" \
    test "$(cat "$work/out")" == $'bel\\x07\nesc\\x1b\nnew\\nline'
# A good pattern is taken, and then the missing display is what stops it.
expect "a library name is taken and said, and then the display is missing" 1 \
    '^pattern glider.rle opened, 3 x 3$' 'DISPLAY' 1 -- \
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$life" --speed=max glider
expect "two arguments are a usage error" 2 '' 'too many arguments.*usage' 1 -- "$life" --help --version
expect "--help names --speed and the speed keys" 0 '--speed=max.*' '' 0 -- "$life" --help
expect "--help names F12" 0 'F12' '' 0 -- "$life" --help
expect "--help names the player's controls" 0 'Alt\+Right.*Ctrl\+R' '' 0 -- "$life" --help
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

# Hostile command lines and environments: no signal death, a message that cannot be
# written is a failure, and what a message quotes is shown as text.
STDOUT=full expect "--help into a full disk fails, saying so" 1 '' 'standard output: No space left' 1 -- \
    "$life" --help
STDOUT=closed expect "--help into a closed pipe fails, saying so" 1 '' 'standard output: Broken pipe' 1 -- \
    "$life" --help
STDOUT=closed expect "--version into a closed pipe fails, saying so" 1 '' 'standard output: Broken pipe' 1 -- \
    "$life" --version
STDERR=closed expect "a usage error into a closed pipe keeps its status" 2 '' '' 0 -- "$life" --bogus
expect "--speed= with a terminal escape is shown escaped" 2 '' "not '\\\\x1b\\]0;owned\\\\x07'" 1 -- \
    "$life" $'--speed=\e]0;owned\a'
expect "an argument with a bidirectional control and a backslash is shown escaped" 2 '' \
    "unknown argument '--a\\\\u202eb\\\\\\\\'" 1 -- "$life" $'--a\u202eb\\'
expect "a DISPLAY with a terminal escape is shown escaped" 1 '' "X display ':1\\\\x1b\\[2J'" 1 -- \
    env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER $'DISPLAY=:1\e[2J' "$life"
expect "an SDL_VIDEODRIVER with a terminal escape is shown escaped" 1 '' '\\x1b\[31m' 1 -- \
    env $'SDL_VIDEODRIVER=\e[31mnone' "$life"
# Both window systems named and neither there: both named, never the invisible display.
mkdir -m 700 "$work/runtime"
expect "with neither the X nor the Wayland display there: both named, exit 1" 1 '' \
    "X display ':$((1000 + $$ % 5000))' \\(.*\\), nor to the Wayland display 'wayland-77' \\(" 1 -- \
    env -u SDL_VIDEODRIVER DISPLAY=":$((1000 + $$ % 5000))" WAYLAND_DISPLAY=wayland-77 XDG_RUNTIME_DIR="$work/runtime" \
    timeout 60 "$life"

# A signal while `life FILE` waits for a pipe's or a FIFO's writer, who stays silent: the
# program ends with the signal's status (0 for SIGTERM and SIGINT), and the read cut
# short is no refusal. Started with both signals at their defaults, as from a terminal.
# waiting_read PID: the process has its handlers in, and waits in a read.
waiting_read() {
    local i
    for ((i = 0; i < 200; i++)); do
        grep -q '^SigCgt:.*[1-9a-f]' "/proc/$1/status" 2>/dev/null &&
            [[ "$(cat "/proc/$1/wchan" 2>/dev/null)" == *pipe_read* ]] && return 0
        sleep 0.05
    done
    return 1
}
signalled() {  # signalled NAME SIGNAL PATH: life reads PATH, then the signal comes
    local name=$1 signal=$2 path=$3
    : >"$work/out"
    : >"$work/err"
    env --default-signal=INT,TERM LD_PRELOAD="${LIFE_TEST_PRELOAD:-}" "$life" "$path" \
        >"$work/out" 2>"$work/err" </dev/null 9>&- &
    local pid=$!
    waiting_read "$pid" || echo "  (life was not seen waiting in its read)"
    kill -"$signal" "$pid"
    wait "$pid"
    local got=$?
    if [[ $got -eq 0 && ! -s "$work/err" && ! -s "$work/out" ]]; then
        echo "ok: $name"
        passed=$((passed + 1))
    else
        echo "FAILED: $name: exit $got"
        sed 's/^/  stderr: /' "$work/err"
        failed=$((failed + 1))
    fi
}
mkfifo "$work/ff3"
exec 9<>"$work/ff3"  # a writer that writes nothing, held by this shell only
for signal in TERM INT; do
    signalled "SIG$signal while life reads a FIFO ends it with 0, saying nothing" "$signal" "$work/ff3"
done
exec 9>&-
for signal in TERM INT; do
    exec 4< <(exec sleep 60)  # a pipe whose writer stays silent, as `life <(command)` reads
    writer=$!
    signalled "SIG$signal while life reads a pipe ends it with 0, saying nothing" "$signal" /dev/fd/4
    exec 4<&-
    kill "$writer" 2>/dev/null
done

echo "command line: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
