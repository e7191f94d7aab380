#!/usr/bin/env bash
# The README's run command as a newcomer types it: `./run --version` and `./run --help`
# print only what `life` prints, and a plain `./run` opens the window under a private X
# display. Called from another folder, it builds in the checkout and runs `life` in the
# caller's folder: a pattern file named there is read, and a picture saved lands there.
# Run from the checkout by .ci/run.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tests/platform/window/x_session.sh"
work=$(mktemp -d)
trap 'xs_stop_display; rm -rf "$work"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }

out=$("$root/run" --version 2>"$work/err")
status=$?
[[ $status -eq 0 ]] || fail "./run --version exits $status: $(cat "$work/err")"
[[ "$out" =~ ^life\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "./run --version printed '$out', not only life's version line"
[[ $status -eq 0 && "$out" =~ ^life ]] && echo "ok: ./run --version prints '$out'"

out=$("$root/run" --help 2>"$work/err")
[[ $? -eq 0 && "$out" == usage:\ life* ]] && echo "ok: ./run --help" || fail "./run --help: '$out' $(cat "$work/err")"

[[ -s "$root/build/run.log" ]] && echo "ok: the build's output went to build/run.log" ||
    fail "build/run.log is missing or empty"

mkdir -p "$work/pats"
printf 'x = 3, y = 3\nbo$2bo$3o!\n' >"$work/pats/mygun.rle"
out=$(cd "$work/pats" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$root/run" mygun.rle 2>"$work/err")
[[ "$out" == "pattern mygun.rle opened, 3 x 3" ]] && echo "ok: ./run from another folder reads a pattern file named there" ||
    fail "./run mygun.rle from another folder: '$out' $(cat "$work/err")"

if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
    fail "Xvfb and xdotool are needed (scripts/install-deps test)"
elif xs_start_display "$work" && XS_LIFE_DIR="$work/pats" xs_start_life "$root/run"; then
    echo "ok: ./run opened the window '$XS_TITLE'"
    in_checkout=$(compgen -G "$root/life-*.png" | wc -l)
    xdotool key F12
    for ((i = 0; i < 40; i++)); do
        compgen -G "$work/pats/life-*.png" >/dev/null && break
        sleep 0.25
    done
    compgen -G "$work/pats/life-*.png" >/dev/null && echo "ok: F12 saved the picture in the caller's folder" ||
        fail "F12 saved no picture in the folder ./run was called from"
    [[ $(compgen -G "$root/life-*.png" | wc -l) -eq $in_checkout ]] || fail "F12 saved a picture in the checkout"
    kill -TERM "$LIFE_PID"
    if xs_wait_exit 10; then
        [[ $XS_RC -eq 0 ]] && echo "ok: life ended with 0 on SIGTERM" || fail "life ended with $XS_RC"
    else
        fail "life did not end after SIGTERM"
    fi
    grep -qvx "picture saved as $work/pats/life-[-0-9]*\.png" "$work/life.out" &&
        fail "./run printed on standard output: $(head -3 "$work/life.out")"
else
    fail "./run did not open a window"
fi
[[ $failed -eq 0 ]] && echo "run command: all checks passed"
exit $failed
