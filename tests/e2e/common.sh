# Shared by the end-to-end scripts (sourced).

# Polls a command for up to 30 seconds.
wait_for() {
    for _ in $(seq 300); do
        if "$@" >/dev/null 2>&1; then return 0; fi
        sleep 0.1
    done
    return 1
}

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
