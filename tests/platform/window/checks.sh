# What the real-window tests share (source it after x_session.sh): the skip when there is
# no Xvfb, a work folder, the check counter and the checks on screenshots.
#   CHECKS_NAME   names the test in its last line ("NAME: N passed, N failed")

if ! command -v Xvfb >/dev/null; then
    echo "SKIP: Xvfb is not installed (scripts/install-deps test installs it)"
    exit 77
fi
for tool in xdotool import convert xwininfo openbox wmctrl; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing; scripts/install-deps test installs it"; exit 1; }
done

work=$(mktemp -d)
# Each run's end said on standard error (the checks below read it), and a line a second.
export LIFE_WINDOW_STATS=1
trap 'xs_stop_display; rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../../support/check.sh"
finish() {
    echo "${CHECKS_NAME:-window test}: $passed passed, $failed failed"
    [[ $failed -eq 0 ]] && exit 0
    xs_all_errors
    exit 1
}
# saved TYPE: the file standard output last named for TYPE (picture or pattern), once it is
# there and is none of those named before; its name in `saved_file`.
saved() {
    local i
    for ((i = 0; i < 40; i++)); do
        saved_file=$(sed -n "s|^$1 saved as \($work/life-[-0-9]*\.[a-z]*\)\$|\1|p" "$work/life.out" | tail -n1)
        if [[ -n "$saved_file" && -s "$saved_file" && "$seen" != *" $saved_file "* ]]; then
            seen+="$saved_file "
            return 0
        fi
        sleep 0.25
    done
    return 1
}
seen=" "  # the files saved() has named so far
fatal() { echo "FAILED: $*"; failed=$((failed + 1)); finish; }
# exited_with STATUS: life's exit status (from xs_wait_exit) was that, else says which.
exited_with() { [[ "${XS_RC:-none}" == "$1" ]] || { echo "  (exit status ${XS_RC:-none})"; return 1; }; }
# ends_with STATUS SECONDS: life ends within that time, with that status.
ends_with() { xs_wait_exit "$2" && exited_with "$1"; }

# wait_for SECONDS COMMAND...: retries COMMAND on fresh screenshots ($shot).
shot="$work/shot.png"
wait_for() {
    local seconds=$1 i
    shift
    for ((i = 0; i < seconds * 4; i++)); do
        xs_shot "$shot" && "$@" && return 0
        sleep 0.25
    done
    return 1
}
# within SECONDS COMMAND...: retries COMMAND (no screenshot) until it holds.
within() {
    local seconds=$1 i
    shift
    for ((i = 0; i < seconds * 4; i++)); do
        "$@" && return 0
        sleep 0.25
    done
    return 1
}

screen_is() { [[ "$(xs_screen_rgb "$shot" "$1" "$2")" == "$3" ]]; }
root_is() { [[ "$(xs_rgb "$shot" "$1" "$2")" == "$3" ]]; }
region_has() {  # region_has C1 R1 C2 R2 HEX...: every colour present
    local hist hex
    hist=$(xs_region "$shot" "$1" "$2" "$3" "$4")
    shift 4
    for hex in "$@"; do [[ $(xs_count "$hist" "$hex") -gt 0 ]] || return 1; done
}
# White text on green: both there, and between them nearly all of it (the rest is the
# blend at pixel edges where the scale is not whole).
caption_at() {
    local hist white green total
    hist=$(xs_region "$shot" "$1" 190 "$2" 197)
    white=$(xs_count "$hist" '#FFFFFF'); green=$(xs_count "$hist" '#00AA00'); total=$(xs_total "$hist")
    [[ $white -gt $((total / 10)) && $green -gt $((total / 4)) && $((white + green)) -ge $((total * 8 / 10)) ]]
}
# The picture drawn in the layout of today's window, not an earlier one's: the field where
# it puts the field, and a caption where it puts the text row (no two layouts share both).
picture_in_layout() { screen_is 10 10 "$BROWN" && caption_at 111 150; }
region_digest() { xs_region "$shot" "$@" | md5sum; }
# The generation label ("etape N" from x 230) changes with every generation of a run.
label_digest() { region_digest 230 190 319 197; }
# run_goes_on: the label changes twice in a row (a run that ended at once changes it at
# most once, as it draws its only label), within ten seconds.
run_goes_on() {
    local before changes=0 now i
    xs_shot "$shot" || return 1
    before=$(label_digest)
    for ((i = 0; i < 40 && changes < 2; i++)); do
        sleep 0.25
        xs_shot "$shot" || return 1
        now=$(label_digest)
        [[ "$now" != "$before" ]] && changes=$((changes + 1))
        before=$now
    done
    [[ $changes -ge 2 ]]
}
# With LIFE_WINDOW_STATS=1 life says on standard error when a run (the title's too) ends,
# and after how many keyboard tests: one a generation, and one as it ends.
runs_ended() { grep -c '^window stats: a run ended after [0-9]* keyboard tests' "$work/life.err"; }
last_run_tests() { sed -n 's/^window stats: a run ended after \([0-9]*\) keyboard tests$/\1/p' "$work/life.err" | tail -n1; }
# run_ends_after COUNT: a run beyond the first COUNT ends within fifteen seconds.
more_runs_ended_than() { [[ $(runs_ended) -gt $1 ]]; }
run_ends_after() { within 15 more_runs_ended_than "$1"; }
# click_run: a click on "lance"; the runs ended before it in `runs_before`.
click_run() {
    runs_before=$(runs_ended)
    xs_click 130 194
}
# run_ended_at_once: the run that click_run started ended after its first generation.
run_ended_at_once() {
    run_ends_after "$runs_before" || { echo "  (no run ended)"; return 1; }
    [[ $(last_run_tests) == 2 ]] || { echo "  (the run had $(($(last_run_tests) - 1)) generations)"; return 1; }
}
# run_outcome: after click_run, "ended" once that run is over, "going" once its label has
# changed twice with no end said, "none" when neither comes within fifteen seconds.
run_outcome() {
    local before now changes=0 i
    xs_shot "$shot" && before=$(label_digest)
    for ((i = 0; i < 60; i++)); do
        if [[ $(runs_ended) -gt $runs_before ]]; then echo ended; return; fi
        sleep 0.25
        xs_shot "$shot" || continue
        now=$(label_digest)
        [[ "$now" != "$before" ]] && changes=$((changes + 1))
        before=$now
        if [[ $changes -ge 2 && $(runs_ended) -eq $runs_before ]]; then echo going; return; fi
    done
    echo none
}
# run_stopped: the run that was going on has ended (as its end says on standard error),
# and then the cells of the title's frame and the label come to rest: they stay as they
# are over half a second, within fifteen (the last generation may be shown a little
# after the run has ended, on a loaded machine).
screen_rests() {
    local cells label
    xs_shot "$shot"
    cells=$(region_digest 61 61 259 139); label=$(label_digest)
    sleep 0.5
    xs_shot "$shot"
    [[ "$(region_digest 61 61 259 139)$(label_digest)" == "$cells$label" ]]
}
run_stopped() {
    run_ends_after "$runs_before" || { echo "  (no run ended)"; return 1; }
    within 15 screen_rests || { echo "  (the screen did not come to rest)"; return 1; }
}
window_name() { xdotool getwindowname "$XS_WID"; }

# The menu: the first click ends the title; the crosshair parked away from checked pixels.
# It returns once life says the title's run has ended (the title's words stand for a
# moment first, and the screen is black while they do, as a frame is).
end_title() {
    xdotool mousemove "$(xs_root_x 10)" "$(xs_root_y 10)"  # gives the window the pointer
    sleep 0.2
    xs_click 10 10
    run_ends_after 0 || echo "  (the title did not end at a click)"
}
park_mouse() { xdotool mousemove "$(xs_root_x 300)" "$(xs_root_y 20)"; }

WHITE="255 255 255"
BROWN="170 85 0"
BLACK="0 0 0"
