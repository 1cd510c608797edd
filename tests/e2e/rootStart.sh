#!/bin/bash
# What `./dev run` starts, run by root as the README allows: the staged
# program with nothing set about the web engine's sandbox. It switches the
# sandbox off itself (and says so once in its log), so its windows show and
# a typed lookup opens the definition window. Skipped for other users.
# Usage: rootStart.sh BUILD_DIR
set -euo pipefail

build=$1
[ "$(id -u)" -eq 0 ] || { echo "root only: skipped"; exit 77; }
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

cmake --install "$build" --prefix "$work/stage" >"$work/install.log" 2>&1 ||
    fail "install: $(tail -n 20 "$work/install.log")"
unset MIVO_PROGRAM_DIR XDG_DATA_HOME
export HOME=$work/home XDG_RUNTIME_DIR=$work/run TMPDIR=$work/tmp
mkdir -p "$HOME" "$TMPDIR"
mkdir -m 700 "$XDG_RUNTIME_DIR"
start_xvfb || fail "Xvfb did not start"
# The program decides about the sandbox, not the test.
unset QTWEBENGINE_DISABLE_SANDBOX QTWEBENGINE_CHROMIUM_FLAGS

"$work/stage/bin/mivo" >"$work/mivo.log" 2>&1 &
mivo_pid=$!
wait_for xdotool search --onlyvisible --name '^MIVO Dictionary$' ||
    fail "the input box did not show: $(tail -n 5 "$work/mivo.log")"
box=$(xdotool search --onlyvisible --name '^MIVO Dictionary$' | head -n1)
xdotool mousemove --window "$box" 40 20 click 1
xdotool type --delay 40 house
xdotool key Return
wait_for xdotool search --onlyvisible --name '^MIVO Definition$' ||
    fail "no definition window: $(tail -n 5 "$work/mivo.log")"
kill -0 "$mivo_pid" 2>/dev/null || fail "mivo ended: $(tail -n 5 "$work/mivo.log")"
log=$HOME/.local/share/mivo/Mivo.log
[ "$(grep -c 'without its sandbox' "$log")" -eq 1 ] ||
    fail "the log does not say once that the sandbox is off: $(cat "$log" 2>/dev/null)"
grep -q "Running as root without --no-sandbox" "$work/mivo.log" &&
    fail "the web engine refused to start: $(tail -n 5 "$work/mivo.log")"
kill -TERM "$mivo_pid"
wait "$mivo_pid" || fail "mivo did not end cleanly"
mivo_pid=
echo "root start: ok"
