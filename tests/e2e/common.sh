# Shared by the end-to-end scripts (sourced).

# Polls a command for up to 30 seconds.
wait_for() {
    wait_up_to 30 "$@"
}

# Polls a command for up to $1 seconds.
wait_up_to() {
    local tenths=$(($1 * 10))
    shift
    for _ in $(seq "$tenths"); do
        if "$@" >/dev/null 2>&1; then return 0; fi
        sleep 0.1
    done
    return 1
}

# The visible windows whose name matches $1 (anchored pattern), one id a line,
# maybe none. A window that goes away while xdotool walks the tree fails that
# search with BadWindow; the search is then made again, so a busy machine
# never turns a closing window into a failed test.
visible_windows() {
    local out
    for _ in $(seq 50); do
        if out=$(xdotool search --onlyvisible --name "$1" 2>"$work/xdotool.err"); then
            printf '%s\n' "$out"
            return 0
        fi
        # Nothing found and nothing went wrong: none.
        [ -s "$work/xdotool.err" ] || return 0
        sleep 0.1
    done
    return 1
}
window_shows() { [ -n "$(visible_windows "$1")" ]; }
window_hidden() {
    local ids
    ids=$(visible_windows "$1") && [ -z "$ids" ]
}
first_window() { visible_windows "$1" | head -n1; }

# True when window $1 has the keyboard focus.
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

# Clicks into window $1 until it has the keyboard focus: keys typed before
# the program made it the focus window would go elsewhere or nowhere.
focus_window() {
    for _ in 1 2 3; do
        xdotool mousemove --window "$1" 40 20 click 1 2>/dev/null || true
        wait_up_to 10 has_focus "$1" && return 0
    done
    return 1
}

# The start-up warm-up of the definition window is over: the window was made
# (it shows parked while the renderer draws it once) and is closed again.
definition_made() { xdotool search --name '^MIVO Definition$' >/dev/null 2>&1; }
# The start-up warm-up may map its window or not at all: none may stay shown.
warm_up_done() { window_hidden '^MIVO Definition$'; }

# How many windows of process $1 are visible (menus count: they are windows).
visible_windows_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | wc -l; }

# A private X server for the program (the server picks a free display number,
# and never resets between clients); sets DISPLAY, xvfb_pid and the Qt
# variables the program runs with there. Needs $work.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    wait_for test -s "$work/display" || return 1
    export DISPLAY=:$(head -n1 "$work/display")
    export QT_QPA_PLATFORM=xcb QTWEBENGINE_DISABLE_SANDBOX=1
}

# Ends processes and waits (up to 10 seconds) until they are gone, so that no
# file of theirs is still being written when the work folder is removed.
stop_processes() {
    local pid
    for pid in "$@"; do [ -n "$pid" ] && kill "$pid" 2>/dev/null; done
    for _ in $(seq 100); do
        local alive=0
        for pid in "$@"; do [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null && alive=1; done
        [ "$alive" -eq 0 ] && return 0
        sleep 0.1
    done
    return 0
}
