#!/bin/bash
# A history that cannot be written or read must never cost a definition: the
# terminal lookups and the real window (Xvfb, X key events) on a program folder
# whose history.dat is empty, whose folder is read-only, or whose disk is full.
# Usage: historyFaults.sh APP_DIR empty|readonly|full
# Exit 77 (skipped) when the folder cannot be made read-only or full here.
set -euo pipefail

app=$1
fault=$2
work=$(mktemp -d)
xvfb_pid=
mivo_pid=
mounted=
cleanup() {
    stop_processes "$mivo_pid"
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    [ -n "$mounted" ] && umount -l "$mounted" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL ($fault): $*" >&2; exit 1; }
skip() { echo "SKIP ($fault): $*"; exit 77; }

# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The single-instance socket lives in the temporary folder: one of our own, so
# that a program started by another test does not take over this one's start.
export TMPDIR=$work/tmp
mkdir "$TMPDIR"
made=$work/made
"$app/mivo-cli" init "$made" >/dev/null
printf 'house\t<p>ngôi nhà</p>\n' >"$work/words.tab"
MIVO_PROGRAM_DIR=$made "$app/mivo-cli" import --format tab --name "Thử" "$work/words.tab" >/dev/null

# A tmpfs of its own for the folder that is to be read-only or full.
program=$work/program
if [ "$fault" = empty ]; then
    cp -a "$made" "$program"
    : >"$program/dic/history.dat"
else
    [ "$(id -u)" -eq 0 ] || skip "mounting a small file system needs root"
    mkdir "$program"
    mount -t tmpfs -o size=8m tmpfs "$program" 2>/dev/null || skip "mount is not permitted here"
    mounted=$program
    cp -a "$made/." "$program/"
    # The window reads the history once at start (ShowInput); the derived keys are cached.
    MIVO_PROGRAM_DIR=$program "$app/mivo-cli" history >/dev/null
    if [ "$fault" = readonly ]; then
        mount -o remount,ro "$program" || skip "read-only remount is not permitted here"
        touch "$program/probe" 2>/dev/null && fail "the folder is still writable"
    else
        dd if=/dev/zero of="$program/filler" bs=64k 2>/dev/null || true
        dd if=/dev/zero of="$program/filler2" bs=1 2>/dev/null || true
        [ "$(df --output=avail "$program" | tail -n1)" -eq 0 ] || fail "the disk is not full"
    fi
fi
export MIVO_PROGRAM_DIR=$program

out=$("$app/mivo-cli" lookup house 2>"$work/lookup.err") || fail "lookup: $(cat "$work/lookup.err")"
grep -q "ngôi nhà" <<<"$out" || fail "lookup shows no definition: $out"
"$app/mivo-cli" page house >"$work/page.html" 2>"$work/page.err" || fail "page: $(cat "$work/page.err")"
grep -q "ngôi nhà" "$work/page.html" || fail "page shows no definition"
if grep -qi "error\|sqlite\|database" "$work/lookup.err" "$work/page.err"; then
    fail "English error text: $(cat "$work/lookup.err" "$work/page.err")"
fi

start_xvfb || fail "Xvfb did not start"

if [ "$fault" = empty ]; then
    # The terminal commands have set it aside already; the window meets one too.
    rm -f "$program"/dic/history.dat.damaged-*
    : >"$program/dic/history.dat"
fi
"$app/mivo" >"$work/mivo.log" 2>&1 &
mivo_pid=$!
if [ "$fault" = empty ]; then
    # Start-up tells about the renewed history in a box of its own.
    wait_for window_shows '^Mivo$' || fail "no message about the history"
    message=$(first_window '^Mivo$')
    # Return reaches the box's button once the box has the focus.
    wait_for has_focus "$message" || focus_window "$message" || fail "the message box has no focus"
    xdotool key Return
    wait_for window_hidden '^Mivo$' || fail "the message box did not close"
fi
wait_for window_shows '^MIVO Dictionary$' ||
    fail "the input box did not show: $(cat "$work/mivo.log")"
wait_for warm_up_done || fail "the start-up definition window did not close"
box=$(first_window '^MIVO Dictionary$')
focus_window "$box" || fail "the input box did not take the keyboard focus"
xdotool type --delay 40 house
xdotool key Return
wait_for window_shows '^MIVO Definition$' || fail "no definition window"
# Message boxes carry the program's name; the status badge is "Thống kê".
window_hidden '^Mivo$' || fail "a message box is showing"
case $fault in
empty)
    history_has_house() { "$app/mivo-cli" history | cut -f3,4 | grep -qx "Thử	house"; }
    wait_for history_has_house || fail "the lookup is not in the renewed history"
    ls "$program/dic/" | grep -q '^history\.dat\.damaged-' || fail "the empty history was not set aside"
    ;;
readonly | full)
    wait_for window_shows '^Thống kê$' ||
        fail "the failed history write was not reported on the status badge"
    ;;
esac

kill -TERM "$mivo_pid"
status=0
wait "$mivo_pid" || status=$?
mivo_pid=
[ "$status" -eq 0 ] || fail "mivo ended with status $status after SIGTERM"
echo "definitions with a history fault ($fault): ok"
