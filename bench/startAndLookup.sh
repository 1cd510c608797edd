#!/usr/bin/env bash
# The windows program from a user's side, under a private Xvfb: start → input
# box visible, PSS of the process tree 3 s after start, the first lookup after
# start and warm lookups (typed word + Return → screen settled). GoldenDict
# (Debian package) runs the same steps on the same WordNet data when it is
# installed; the two alternate run by run and the ratios are printed.
# Figures only, no verdict.
#   [LOOKUPS=200] [MIVO_EXE=PATH] bench/startAndLookup.sh [BUILD_DIR] [RUNS]
# With LOOKUPS set, each run also looks that many words up and reports the
# growth of the process tree's RSS.
# Needs the WordNet data of bench/cliVsSdcv.sh (it builds it when missing).
set -euo pipefail

build=$(realpath "${1:-$(dirname "$0")/../build}")
runs=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
screen=$build/bench/mivo_bench_screen
mivo=${MIVO_EXE:-$build/app/mivo} # another build's program, to compare
work=$build/bench-sdcv
words=(house run beautiful abandon zebra computer light set quickly photosynthesis)

[ -x "$screen" ] || { echo "missing: $screen (libx11-dev, libxdamage-dev, libxtst-dev)" >&2; exit 2; }
command -v xdotool >/dev/null || { echo "missing: xdotool" >&2; exit 2; }
[ -f "$work/ready" ] || "$here/cliVsSdcv.sh" "$build" 1 >/dev/null

display=:$((70 + RANDOM % 20))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
# Chromium refuses its sandbox to root (containers, CI).
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
app=
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done 2>/dev/null || sleep 1

# GoldenDict on the StarDict copy of the data, in a home of its own.
gdhome=$work/goldendict-home
if command -v goldendict >/dev/null; then
    mkdir -p "$gdhome/.goldendict"
    cat >"$gdhome/.goldendict/config" <<EOF
<config>
 <paths><path recursive="0">$work/stardict/dic</path></paths>
 <preferences><enableTrayIcon>0</enableTrayIcon><startToTray>0</startToTray>
  <checkForNewReleases>0</checkForNewReleases><trackClipboardChanges>0</trackClipboardChanges>
  <trackSelectionChanges>0</trackSelectionChanges><enableScanPopup>0</enableScanPopup>
  <fullTextSearch><enabled>0</enabled></fullTextSearch>
 </preferences>
</config>
EOF
fi

tree_pids() { # a process and all its descendants
    local pids=("$1") p
    while [ ${#pids[@]} -gt 0 ]; do
        p=${pids[0]} pids=("${pids[@]:1}")
        echo "$p"
        for c in $(cat /proc/"$p"/task/*/children 2>/dev/null); do pids+=("$c"); done
    done
}

rss_tree() { # RSS in MiB of a process tree
    for p in $(tree_pids "$1"); do awk '/^Rss:/ {print $2}' /proc/"$p"/smaps_rollup 2>/dev/null; done |
        awk '{s += $1} END {printf "%.1f", s / 1024}'
}

pss_tree() { # PSS in MiB of a process tree
    for p in $(tree_pids "$1"); do awk '/^Pss:/ {print $2}' /proc/"$p"/smaps_rollup 2>/dev/null; done |
        awk '{s += $1} END {printf "%.1f", s / 1024}'
}

# One run: start, memory, first and warm lookups. Prints "start pss first warm..."
run_one() { # NAME TITLE COMMAND...
    local name=$1 title=$2
    shift 2
    local fifo
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    "$screen" map "$title" 20000 >"$fifo" &
    local watcher=$!
    exec 3<"$fifo"
    read -r _ <&3 # ready
    "$@" >/dev/null 2>&1 &
    app=$!
    local start
    read -r start <&3 || start=nan
    exec 3<&-
    rm -f "$fifo"
    wait "$watcher" || true
    sleep 3
    local pss
    pss=$(pss_tree "$app")
    # No window manager: focus the program's visible window by hand.
    local w
    w=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -1)
    [ -n "$w" ] && xdotool windowfocus "$w" 2>/dev/null || true
    local first warm=()
    first=$("$screen" keys hello 300 5000 || echo nan)
    for w in "${words[@]}"; do
        warm+=("$("$screen" keys "$w" 300 5000 || echo nan)")
    done
    local growth=nan
    if [ -n "${LOOKUPS:-}" ]; then # memory growth over that many more lookups
        local before after i
        before=$(rss_tree "$app")
        for ((i = 0; i < LOOKUPS; i++)); do
            "$screen" keys "${words[i % ${#words[@]}]}" 30 2000 >/dev/null || true
        done
        sleep 1
        after=$(rss_tree "$app")
        growth=$(awk -v a="$before" -v b="$after" 'BEGIN {printf "%.1f", b - a}')
    fi
    echo "$growth" >"$work/$name.growth"
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    app=
    echo "$name $start $pss $first ${warm[*]}"
}

median() { grep -v nan | sort -n | awk '{a[NR]=$1} END {if (!NR) {print "nan"; exit} m=(NR%2)?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2; printf "%.1f", m}'; }

# The box on screen at every start, as on a first start (later starts wait
# hidden for the quick-lookup gestures).
keep_box_shown() {
    local ini=$work/mivo/Mivo.ini
    touch "$ini"
    sed -i '/^FirstTime=/d' "$ini"
    grep -q '^\[Preferences\]' "$ini" || printf '\n[Preferences]\n' >>"$ini"
    sed -i '/^\[Preferences\]/a FirstTime=-1' "$ini"
}

# Once each, unmeasured: GoldenDict indexes the dictionary at its first start,
# and both find their files in the page cache afterwards.
keep_box_shown
run_one mivo "MIVO Dictionary" env MIVO_PROGRAM_DIR="$work/mivo" "$mivo" >/dev/null
command -v goldendict >/dev/null && run_one goldendict "GoldenDict" env HOME="$gdhome" goldendict >/dev/null

declare -a m_start m_pss m_first m_warm g_start g_pss g_first g_warm
for ((r = 0; r < runs; r++)); do
    keep_box_shown
    read -r _ s p f rest < <(run_one mivo "MIVO Dictionary" env MIVO_PROGRAM_DIR="$work/mivo" "$mivo")
    m_start+=("$s") m_pss+=("$p") m_first+=("$f")
    for x in $rest; do m_warm+=("$x"); done
    if command -v goldendict >/dev/null; then
        read -r _ s p f rest < <(run_one goldendict "GoldenDict" env HOME="$gdhome" goldendict)
        g_start+=("$s") g_pss+=("$p") g_first+=("$f")
        for x in $rest; do g_warm+=("$x"); done
    fi
done

row() { # LABEL UNIT MIVO-VALUES | GOLDENDICT-VALUES
    local label=$1 unit=$2 a b
    a=$(printf '%s\n' $3 | median)
    if [ -n "$4" ]; then
        b=$(printf '%s\n' $4 | median)
        printf '  %-34s %9s %-4s %9s %-4s ratio %s\n' "$label" "$a" "$unit" "$b" "$unit" \
            "$(awk -v a="$a" -v b="$b" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "nan"}')"
    else
        printf '  %-34s %9s %s\n' "$label" "$a" "$unit"
    fi
}

echo "windows program, $runs runs (medians; Mivo first, GoldenDict second when installed)"
row "exec -> input box visible" ms "${m_start[*]}" "${g_start[*]:-}"
row "PSS of the process tree after 3 s" MiB "${m_pss[*]}" "${g_pss[*]:-}"
row "first lookup -> screen settled" ms "${m_first[*]}" "${g_first[*]:-}"
row "warm lookup -> screen settled" ms "${m_warm[*]}" "${g_warm[*]:-}"
if [ -n "${LOOKUPS:-}" ]; then
    row "RSS growth over $LOOKUPS lookups (last run)" MiB "$(cat "$work/mivo.growth")" \
        "$(cat "$work/goldendict.growth" 2>/dev/null || true)"
fi
