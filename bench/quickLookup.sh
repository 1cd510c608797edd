#!/usr/bin/env bash
# Quick lookup from another program, timed from outside under a private Xvfb:
# another client owns the selection, Ctrl is pressed twice through XTest, and
# the time from the second release until the screen settles is taken (mivo
# with its helper mivh, on the WordNet data of bench/cliVsSdcv.sh). Also the
# helper's resident memory and CPU time while idle. Figures only, no verdict.
# GoldenDict (Debian package), when installed, is timed the same way with its
# scan pop-up on a selection change: from the change to the settled pop-up.
#   bench/quickLookup.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail

build=$(realpath "${1:-$(dirname "$0")/../build}")
rounds=${2:-3}
here=$(cd "$(dirname "$0")" && pwd)
screen=$build/bench/mivo_bench_screen
owner=$build/tests/unit/helper/selectionOwner
work=$build/bench-sdcv
words=(house run beautiful abandon zebra computer light set quickly photosynthesis)

for tool in "$screen" "$owner"; do
    [ -x "$tool" ] || { echo "missing: $tool (build the project with its tests)" >&2; exit 2; }
done
[ -f "$work/ready" ] || "$here/cliVsSdcv.sh" "$build" 1 >/dev/null

display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
export QT_QPA_PLATFORM=xcb
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
sleep 1

median() { sort -n | awk '{a[NR]=$1} END {if (!NR) {print "nan"; exit} m=(NR%2)?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2; printf "%.1f", m}'; }

own() { # WORD: a fresh owner of PRIMARY holding WORD
    [ -n "${owner_pid:-}" ] && kill "$owner_pid" 2>/dev/null || true
    local log
    log=$(mktemp)
    "$owner" --primary "$1" >"$log" 2>&1 &
    owner_pid=$!
    pids+=("$owner_pid")
    for _ in $(seq 50); do grep -q ready "$log" && break; sleep 0.05; done
    rm -f "$log"
}

# Mivo: the box waits hidden, the gestures on.
folder=$work/mivo
ini=$folder/Mivo.ini
touch "$ini"
sed -i '/^FirstTime=/d; /^DoubleCtrlEnabled=/d' "$ini"
grep -q '^\[Preferences\]' "$ini" || printf '\n[Preferences]\n' >>"$ini"
sed -i '/^\[Preferences\]/a FirstTime=0\nDoubleCtrlEnabled=-1' "$ini"
MIVO_PROGRAM_DIR=$folder "$build/app/mivo" >/dev/null 2>&1 &
mivo=$!
pids+=("$mivo")
sleep 4
times=()
for ((r = 0; r < rounds; r++)); do
    for w in "${words[@]}"; do
        own "$w"
        times+=("$("$screen" ctrl2 300 5000 || echo nan)")
    done
done
helper=$(cat "$folder/mivh.pid" 2>/dev/null || echo)
rss=nan cpu=nan
if [ -n "$helper" ] && [ -d "/proc/$helper" ]; then
    ticks() { awk '{print $14 + $15}' "/proc/$helper/stat"; }
    before=$(ticks)
    sleep 5
    cpu=$(awk -v a="$before" -v b="$(ticks)" -v hz="$(getconf CLK_TCK)" 'BEGIN {printf "%.0f", (b - a) * 1000 / hz}')
    rss=$(awk '/^VmRSS:/ {printf "%.1f", $2 / 1024}' "/proc/$helper/status")
fi
kill "$mivo" 2>/dev/null || true
wait "$mivo" 2>/dev/null || true
m=$(printf '%s\n' "${times[@]}" | grep -v nan | median)

g=
if command -v goldendict >/dev/null; then
    gdhome=$work/goldendict-popup-home
    mkdir -p "$gdhome/.goldendict"
    cat >"$gdhome/.goldendict/config" <<GD
<config>
 <paths><path recursive="0">$work/stardict/dic</path></paths>
 <preferences><enableTrayIcon>0</enableTrayIcon><startToTray>1</startToTray>
  <checkForNewReleases>0</checkForNewReleases><trackClipboardChanges>0</trackClipboardChanges>
  <trackSelectionChanges>1</trackSelectionChanges><enableScanPopup>1</enableScanPopup>
  <startWithScanPopupOn>1</startWithScanPopupOn><enableScanPopupModifiers>0</enableScanPopupModifiers>
  <scanPopupAltMode>0</scanPopupAltMode>
  <fullTextSearch><enabled>0</enabled></fullTextSearch>
 </preferences>
</config>
GD
    HOME=$gdhome goldendict >/dev/null 2>&1 &
    gd=$!
    pids+=("$gd")
    sleep 6
    gtimes=()
    for ((r = 0; r < rounds; r++)); do
        for w in "${words[@]}"; do
            # A new selection is GoldenDict's command.
            gtimes+=("$("$screen" select "$w" 300 5000 || echo nan)")
            xdotool key Escape 2>/dev/null || true
            sleep 0.3
        done
    done
    kill "$gd" 2>/dev/null || true
    g=$(printf '%s\n' "${gtimes[@]}" | grep -v nan | median)
fi

echo "quick lookup, ${#times[@]} lookups (medians)"
printf '  %-44s %9s ms\n' "Ctrl twice -> screen settled (mivo + mivh)" "$m"
[ -n "$g" ] && printf '  %-44s %9s ms  ratio %s\n' "new selection -> settled (GoldenDict pop-up)" "$g" \
    "$(awk -v a="$m" -v b="$g" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "nan"}')"
printf '  %-44s %9s MiB\n' "mivh resident memory, idle" "$rss"
printf '  %-44s %9s ms\n' "mivh CPU time over 5 s idle" "$cpu"
