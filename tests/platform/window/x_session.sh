# Shared by the window test and the window benchmark (source it): a private Xvfb with a
# window manager, `life` started in it, and the arithmetic from the 320 x 200 screen's
# pixels to root-window pixels, mirroring the backend's 4:3 letterboxed layout.

XS_TITLE='Jeu de la vie'

# xs_start_display WORKDIR: a new display on a free number, with openbox on it.
xs_start_display() {
    XS_WORK=$1
    local fdfile="$XS_WORK/display-number"
    : >"$fdfile"
    # -noreset: a client that comes and goes before the window manager connects (the
    # probe below) would otherwise reset the server under it.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fdfile" >"$XS_WORK/xvfb.log" 2>&1 &
    XS_XVFB_PID=$!
    local i
    for ((i = 0; i < 100; i++)); do
        [[ -s "$fdfile" ]] && break
        kill -0 "$XS_XVFB_PID" 2>/dev/null || { echo "Xvfb did not start:"; cat "$XS_WORK/xvfb.log"; return 1; }
        sleep 0.1
    done
    [[ -s "$fdfile" ]] || { echo "Xvfb gave no display number"; return 1; }
    export DISPLAY=":$(head -n1 "$fdfile")"
    # No key bindings: keys such as Alt+Print belong to the program under test here.
    cat >"$XS_WORK/openbox-rc.xml" <<'RC'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <keyboard></keyboard>
</openbox_config>
RC
    openbox --sm-disable --config-file "$XS_WORK/openbox-rc.xml" >"$XS_WORK/openbox.log" 2>&1 &
    XS_WM_PID=$!
    for ((i = 0; i < 100; i++)); do
        wmctrl -m >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "the window manager did not start:"; cat "$XS_WORK/openbox.log"
    return 1
}

# Every run's standard error, each under the command that started it; LIFE_TEST_LOGS=DIR
# also keeps them there, for a look after the work folder is gone.
xs_all_errors() {
    local n
    for ((n = 1; n <= XS_RUN; n++)); do
        [[ -s "$XS_WORK/life-$n.err" ]] || continue
        echo "--- run $n's standard error:"
        cat "$XS_WORK/life-$n.err"
    done
}
xs_keep_logs() {
    [[ -n "${LIFE_TEST_LOGS:-}" && -n "${XS_WORK:-}" ]] || return 0
    local to="$LIFE_TEST_LOGS/$(basename "$0" .sh)-$$-$(date +%s)"
    mkdir -p "$to" && cp "$XS_WORK"/life-*.err "$XS_WORK"/life-*.out "$XS_WORK"/*.log "$to"/ 2>/dev/null
    return 0
}

xs_stop_display() {
    xs_keep_logs
    [[ -n "${LIFE_PID:-}" ]] && kill -KILL "$LIFE_PID" 2>/dev/null
    [[ -n "${XS_WM_PID:-}" ]] && kill "$XS_WM_PID" 2>/dev/null
    [[ -n "${XS_XVFB_PID:-}" ]] && kill "$XS_XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    return 0
}

# xs_start_life LIFE [ARGUMENT...]: starts it in XS_LIFE_DIR (the work directory unless
# set), its output in the work directory, and waits for its window. LIFE_TEST_PRELOAD
# names a library to preload into it. Each start has its own life-N.out and life-N.err,
# kept to the end (life.out and life.err name the latest), so that an earlier run's
# complaint is not overwritten by a later one. It starts with SIGINT and SIGTERM at their
# defaults, as from a terminal, whatever the test's own caller ignores (a shell's
# background job ignores SIGINT, and life keeps a signal ignored that it was started with).
# XS_LIFE_CLOSED=1 (or 2) starts it with its standard output (or error) closed instead.
XS_RUN=0
xs_start_life() {
    XS_RUN=$((XS_RUN + 1))
    ln -sfn "life-$XS_RUN.out" "$XS_WORK/life.out"
    ln -sfn "life-$XS_RUN.err" "$XS_WORK/life.err"
    (trap - EXIT; cd "${XS_LIFE_DIR:-$XS_WORK}" || exit
        exec >"$XS_WORK/life-$XS_RUN.out" 2>"$XS_WORK/life-$XS_RUN.err"
        case ${XS_LIFE_CLOSED:-} in
            1) exec >&- ;;
            2) exec 2>&- ;;
        esac
        exec env --default-signal=INT,TERM LD_PRELOAD="${LIFE_TEST_PRELOAD:-}" "$@") &
    LIFE_PID=$!
    # Polled more often than `xdotool search --sync` does, to catch the title early.
    local i
    XS_WID=""
    for ((i = 0; i < 600; i++)); do
        # The name, alone or with a message (while the title runs, how to go on).
        XS_WID=$(xdotool search --onlyvisible --name "^${XS_TITLE}( - .*)?\$" 2>/dev/null | head -n1)
        [[ -n "$XS_WID" ]] && break
        sleep 0.05
    done
    [[ -n "$XS_WID" ]] || { echo "no window appeared; life said:"; cat "$XS_WORK/life.err"; return 1; }
    xs_layout
}

# The window's place on the root, and the picture's rectangle inside it.
xs_layout() {
    local geometry
    geometry=$(xwininfo -id "$XS_WID") || return 1
    XS_WX=$(awk '/Absolute upper-left X/ {print $4}' <<<"$geometry")
    XS_WY=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$geometry")
    XS_WW=$(awk '/^ *Width:/ {print $2}' <<<"$geometry")
    XS_WH=$(awk '/^ *Height:/ {print $2}' <<<"$geometry")
    if ((XS_WW * 3 >= XS_WH * 4)); then
        XS_PW=$(((XS_WH * 4 + 1) / 3)); XS_PH=$XS_WH
    else
        XS_PW=$XS_WW; XS_PH=$(((XS_WW * 3 + 2) / 4))
    fi
    XS_PX=$(((XS_WW - XS_PW) / 2)); XS_PY=$(((XS_WH - XS_PH) / 2))
}

# Root coordinates of the centre of screen pixel (column, row), and of its edges.
xs_root_x() { echo $((XS_WX + XS_PX + ((2 * $1 + 1) * XS_PW) / 640)); }
xs_root_y() { echo $((XS_WY + XS_PY + ((2 * $1 + 1) * XS_PH) / 400)); }
xs_left_edge() { echo $((XS_WX + XS_PX + ($1 * XS_PW + 319) / 320)); }
xs_top_edge() { echo $((XS_WY + XS_PY + ($1 * XS_PH + 199) / 200)); }

# A click as a user makes one: move, rest, press, hold, release.
xs_click() {
    xdotool mousemove "$(xs_root_x "$1")" "$(xs_root_y "$2")"
    sleep 0.1
    xdotool mousedown "${3:-1}"
    sleep 0.1
    xdotool mouseup "${3:-1}"
    sleep 0.1
}

xs_shot() { import -window root "$1"; }

# xs_rgb FILE X Y: the root pixel as "R G B".
xs_rgb() { convert "$1" -crop "1x1+$2+$3" +repage -depth 8 rgb:- | od -An -tu1 | xargs; }

# xs_screen_rgb FILE COLUMN ROW: the screen pixel as shown, "R G B".
xs_screen_rgb() { xs_rgb "$1" "$(xs_root_x "$2")" "$(xs_root_y "$3")"; }

# xs_region FILE C1 R1 C2 R2: the root area showing screen pixels C1-C2 x R1-R2, as a
# histogram with lines "COUNT HEX".
xs_region() {
    local x1 y1 x2 y2
    x1=$(xs_left_edge "$2"); y1=$(xs_top_edge "$3")
    x2=$(($(xs_left_edge $(($4 + 1))) - 1)); y2=$(($(xs_top_edge $(($5 + 1))) - 1))
    convert "$1" -crop "$((x2 - x1 + 1))x$((y2 - y1 + 1))+$x1+$y1" +repage -depth 8 \
        -format %c histogram:info:- | sed -E 's/^ *([0-9]+):.*(#[0-9A-Fa-f]{6}).*/\1 \2/'
}

# xs_count HISTOGRAM HEX: how many pixels of that colour.
xs_count() { awk -v hex="$2" 'toupper($2) == toupper(hex) {n += $1} END {print n + 0}' <<<"$1"; }
xs_total() { awk '{n += $1} END {print n + 0}' <<<"$1"; }

# xs_wait_exit SECONDS: waits for life to end; its status in XS_RC. Fails on time-out.
xs_wait_exit() {
    local i
    for ((i = 0; i < $1 * 10; i++)); do
        # An ended child stays a zombie until waited for, and signals still reach those.
        local state
        state=$(awk '{print $3}' "/proc/$LIFE_PID/stat" 2>/dev/null)
        if [[ -z "$state" || "$state" == Z ]]; then
            wait "$LIFE_PID"
            XS_RC=$?
            LIFE_PID=""
            return 0
        fi
        sleep 0.1
    done
    return 1
}

xs_window_gone() { ! xwininfo -id "$XS_WID" >/dev/null 2>&1; }
