#!/bin/bash
# The real program on a real X server: start mivo on a fresh program folder,
# type a word and Enter with X key events, and check that the definition
# window opened and the lookup reached the history. A second start must hand
# over to the first; SIGTERM must close it cleanly. A .dic file given to the
# program is added to the dictionary list.
# Usage: typedLookup.sh APP_DIR
set -euo pipefail

app=$1
work=$(mktemp -d)
xvfb_pid=
mivo_pid=
cleanup() {
    stop_processes "$mivo_pid"
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

export MIVO_PROGRAM_DIR=$work/program
# The single-instance socket lives in the runtime folder: one of our own, so
# that a program started by another run does not take this one's start over.
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
export TMPDIR=$work/tmp
mkdir "$TMPDIR"
"$app/mivo-cli" init "$MIVO_PROGRAM_DIR" >/dev/null
printf 'house\t<p>ngôi nhà</p>\nhorse\t<p>con ngựa</p>\n' >"$work/words.tab"
"$app/mivo-cli" import --format tab --name "Thử" "$work/words.tab" >/dev/null

# A free display number from the server itself.
start_xvfb || fail "Xvfb did not start"

"$app/mivo" >"$work/mivo.log" 2>&1 &
mivo_pid=$!
wait_for window_shows '^MIVO Dictionary$' || fail "the input box did not show"
# Start-up warms the definition windows up and closes them again.
wait_for warm_up_done || fail "a definition window is showing after start-up"

box=$(first_window '^MIVO Dictionary$')
focus_window "$box" || fail "the input box did not take the keyboard focus"
xdotool type --delay 40 house
xdotool key Return
wait_for window_shows '^MIVO Definition$' || fail "Enter did not open the definition window"
# Rows: id, time, dictionary, word, learned.
history_has_house() { "$app/mivo-cli" history | cut -f3,4 | grep -qx "Thử	house"; }
wait_for history_has_house || fail "the lookup is not in the history: $("$app/mivo-cli" history)"

# A second start hands over to the first and ends at once; the first brings
# its parked box back on screen.
xdotool windowmove "$box" -1500 -1500
box_x() { xdotool getwindowgeometry --shell "$box" | sed -n 's/^X=//p'; }
box_on_screen() { [ "$(box_x)" -ge 0 ]; }
box_parked() { [ "$(box_x)" -eq -1500 ]; }
wait_for box_parked || fail "the box could not be parked"
timeout 20 "$app/mivo" || fail "the second start did not end cleanly"
kill -0 "$mivo_pid" || fail "the first instance ended"
wait_for box_on_screen || fail "the second start did not bring the box back"

kill -TERM "$mivo_pid"
status=0
wait "$mivo_pid" || status=$?
mivo_pid=
[ "$status" -eq 0 ] || fail "mivo ended with status $status after SIGTERM"
# Closed cleanly: the single-instance socket is gone, the stores still open.
history_has_house || fail "history unreadable after close"
# A dictionary file handed to the program joins the list; the program ends.
cp "$MIVO_PROGRAM_DIR/dic/Thử.dic" "$work/Sách mới.dic"
timeout 20 "$app/mivo" "$work/Sách mới.dic" || fail "adding a .dic did not end cleanly"
"$app/mivo-cli" info | grep -q "Sách mới — 2 mục" || fail "the .dic was not added: $("$app/mivo-cli" info)"
echo "typed lookup under X: ok"
