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
trap 'xs_stop_display; rm -rf "$work"' EXIT
passed=0
failed=0
check() {  # check DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then
        echo "ok: $what"
        passed=$((passed + 1))
    else
        echo "FAILED: $what"
        failed=$((failed + 1))
    fi
}
finish() {
    echo "${CHECKS_NAME:-window test}: $passed passed, $failed failed"
    [[ $failed -eq 0 ]] && exit 0
    echo "--- life's standard error:"; cat "$work/life.err" 2>/dev/null
    exit 1
}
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
region_digest() { xs_region "$shot" "$@" | md5sum; }
# run_stopped: the cells of the title's frame and the label do not change over half a second.
run_stopped() {
    local cells label
    xs_shot "$shot"
    cells=$(region_digest 61 61 259 139); label=$(region_digest 230 190 319 197)
    sleep 0.5
    xs_shot "$shot"
    [[ "$(region_digest 61 61 259 139)$(region_digest 230 190 319 197)" == "$cells$label" ]]
}
# run_goes_on: the label changes within half a second.
run_goes_on() {
    local label
    xs_shot "$shot"
    label=$(region_digest 230 190 319 197)
    sleep 0.5
    xs_shot "$shot"
    [[ "$(region_digest 230 190 319 197)" != "$label" ]]
}
window_name() { xdotool getwindowname "$XS_WID"; }

# The menu: the first click ends the title; the crosshair parked away from checked pixels.
end_title() {
    xdotool mousemove "$(xs_root_x 10)" "$(xs_root_y 10)"  # gives the window the pointer
    sleep 0.2
    xs_click 10 10
}
park_mouse() { xdotool mousemove "$(xs_root_x 300)" "$(xs_root_y 20)"; }

WHITE="255 255 255"
BROWN="170 85 0"
BLACK="0 0 0"
