#!/bin/bash
# Quick lookup from another program, with the real mivo and mivh on a private
# X server: another client owns the selection "houses"; Ctrl pressed twice
# shows the "house" entry and records the lookup; Ctrl + right click does the
# same; a double click does nothing while switched off. A helper that is
# killed comes back when a quick-lookup switch is toggled.
# Usage: quickLookup.sh APP_DIR SELECTION_OWNER
set -euo pipefail

app=$1
owner_program=$2
work=$(mktemp -d)
pids=()
cleanup() {
    stop_processes "${pids[@]}"
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    tail -n 20 "$work/mivo.log" >&2 || true
    exit 1
}

# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

export MIVO_PROGRAM_DIR=$work/program
export XDG_RUNTIME_DIR=$work/run TMPDIR=$work/tmp
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir "$TMPDIR"
cli() { "$app/mivo-cli" "$@"; }
cli init "$MIVO_PROGRAM_DIR" >/dev/null
printf 'house\t<p>ngôi nhà</p>\nhorse\t<p>con ngựa</p>\n' >"$work/words.tab"
cli import --format tab --name "Thử" "$work/words.tab" >/dev/null
# The box waits hidden from the start, as it does for users after the first day.
printf '[Preferences]\nFirstTime=0\nDoubleClickEnabled=0\n' >"$MIVO_PROGRAM_DIR/Mivo.ini"

start_xvfb || fail "Xvfb did not start"

"$owner_program" --window houses >"$work/owner.log" 2>&1 &
pids+=($!)
wait_for grep -q ready "$work/owner.log" || fail "no selection owner"

"$app/mivo" >"$work/mivo.log" 2>&1 &
mivo_pid=$!
pids+=($mivo_pid)
helper_running() { pgrep -f "^$app/mivh\$" >/dev/null && [ -s "$MIVO_PROGRAM_DIR/mivh.pid" ]; }
wait_for helper_running || fail "mivh did not start"
# Start-up warm-up: the definition window opens parked and closes again.
wait_for warm_up_done || fail "the start-up definition window did not close"

definition_shows_house() {
    window_shows '^MIVO Definition$' && cli history | cut -f4 | grep -qx "$1"
}
rows() { cli history --limit 1000 | wc -l; }
# Polled: the count is read at each try.
rows_above() { [ "$(rows)" -gt "$1" ]; }
menus_above() { [ "$(visible_windows_of "$mivo_pid")" -gt "$1" ]; }
close_definition() {
    local w
    for w in $(visible_windows '^MIVO Definition$'); do
        xdotool windowunmap "$w" 2>/dev/null || true
    done
}

# Select in the other program (press, drag, release), then Ctrl twice.
xdotool mousemove 50 50 mousedown 1 mousemove 200 60 mouseup 1
xdotool keydown ctrl sleep 0.08 keyup ctrl sleep 0.15 keydown ctrl sleep 0.08 keyup ctrl
wait_for definition_shows_house houses || fail "Ctrl twice did not show the entry"
before=$(rows)
close_definition

# Ctrl + right click over the selection.
xdotool mousemove 120 120 keydown ctrl click 3 keyup ctrl
wait_for rows_above "$before" || fail "Ctrl + right click did not look up"
close_definition

# Double click is switched off here: nothing happens. The helper handles
# events in order, so once a Ctrl + right click made afterwards has looked
# up, a lookup of the double click would be there too.
before=$(rows)
xdotool mousemove 150 150 click --repeat 2 --delay 80 1
xdotool mousemove 120 120 keydown ctrl click 3 keyup ctrl
wait_for rows_above "$before" || fail "Ctrl + right click after the double click did not look up"
[ "$(rows)" -eq $((before + 1)) ] || fail "a double click looked up while switched off"
close_definition

# A helper that was killed comes back with the next settings change.
pkill -f "^$app/mivh\$"
wait_for sh -c "! pgrep -f '^$app/mivh\$'" || fail "mivh did not end"
# A second start asks the first to show its box; its menu holds the switches.
timeout 20 "$app/mivo" || fail "the second start did not end"
kill -0 "$mivo_pid" || fail "the first instance ended"
wait_for window_shows '^MIVO Dictionary$' || fail "no box after the second start"
box=$(first_window '^MIVO Dictionary$')
toggle_ctrl_twice() {
    # "menu" sits at the right end of the box; the first item of the menu is
    # the quick-lookup submenu, whose first switch is Ctrl twice.
    local width shown
    width=$(xdotool getwindowgeometry --shell "$box" | sed -n 's/^WIDTH=//p')
    shown=$(visible_windows_of "$mivo_pid")
    xdotool mousemove --window "$box" $((width - 61)) 9 click 1
    # Each menu is a window of its own: keys go on once it is mapped.
    wait_for menus_above "$shown" || fail "the box's menu did not open"
    xdotool key Down key Right
    wait_for menus_above $((shown + 1)) ||
        fail "the quick-lookup submenu did not open"
    xdotool key Return
}
toggle_ctrl_twice
wait_for helper_running || fail "switching Ctrl twice off did not restart mivh"
grep -q '^DoubleCtrlEnabled=0' "$MIVO_PROGRAM_DIR/Mivo.ini" || fail "the switch was not written"
toggle_ctrl_twice
wait_for grep -q '^DoubleCtrlEnabled=-1' "$MIVO_PROGRAM_DIR/Mivo.ini" ||
    fail "the switch was not written back"
wait_for helper_running || fail "mivh is not running after the second toggle"
close_definition

# The restarted helper works. Its process shows before it listens to the X
# server, which on a loaded machine takes a while: the gesture is repeated
# (up to three times, 10 seconds each) until a lookup arrives.
before=$(rows)
looked_up=0
for _ in 1 2 3; do
    xdotool mousemove 50 50 mousedown 1 mousemove 220 60 mouseup 1
    xdotool keydown ctrl sleep 0.08 keyup ctrl sleep 0.15 keydown ctrl sleep 0.08 keyup ctrl
    if wait_up_to 10 rows_above "$before"; then looked_up=1; fi
    [ "$looked_up" -eq 1 ] && break
done
[ "$looked_up" -eq 1 ] || fail "Ctrl twice after the restart did not look up"
[ ! -e "$MIVO_PROGRAM_DIR/clipboard.txt" ] || fail "clipboard.txt was left behind"
echo "quick lookup under X: ok"
