#!/usr/bin/env bash
# Per-process lookup time of `mivo-cli lookup WORD --dict WordNet` against sdcv
# on the same WordNet 3.0 data (Debian wordnet-base, turned into StarDict files
# by stardict-tools and imported into Mivo with `mivo-cli import`). The two run
# in turn, word by word, so the ratio holds when the machine's speed drifts.
# Also times `mivo-cli lookup` with all dictionaries (Auto) on the shipped
# program folder. Figures only, no verdict.
#   bench/cliVsSdcv.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail

build=$(realpath "${1:-$(dirname "$0")/../build}")
rounds=${2:-20}
cli=$build/app/mivo-cli
work=$build/bench-sdcv
words=(house run beautiful abandon zebra computer light set quickly photosynthesis)

for tool in sdcv /usr/lib/stardict-tools/wordnet /usr/lib/stardict-tools/babylon; do
    command -v "$tool" >/dev/null || { echo "missing: $tool (Debian sdcv, stardict-tools)" >&2; exit 2; }
done
[ -x "$cli" ] || { echo "missing: $cli (build first)" >&2; exit 2; }

# The data, once: StarDict WordNet for sdcv, the same dictionary inside Mivo.
if [ ! -f "$work/ready" ]; then
    rm -rf "$work"
    mkdir -p "$work/stardict/dic"
    # The converter marks its entries as WordNet data (type n), which the
    # importer does not take; they are simple markup, so they go in as HTML.
    (cd "$work/stardict" && /usr/lib/stardict-tools/wordnet /usr/share/wordnet >/dev/null &&
        sed -i 's/^#sametypesequence=n$/#sametypesequence=h/' wordnet.babylon &&
        /usr/lib/stardict-tools/babylon wordnet.babylon >/dev/null 2>&1 &&
        mv wordnet.ifo wordnet.idx wordnet.dict.dz wordnet.syn dic/ && rm wordnet.babylon)
    "$cli" init "$work/mivo" >/dev/null
    "$cli" --program-dir "$work/mivo" import --format stardict --name WordNet \
        "$work/stardict/dic/wordnet.ifo" >/dev/null
    touch "$work/ready"
fi
# One lookup first, as after any earlier use: the keys are derived and kept.
"$cli" --program-dir "$work/mivo" lookup house --dict WordNet >/dev/null

now() { echo "${EPOCHREALTIME/./}"; } # microseconds

median() { sort -n | awk '{a[NR]=$1} END {m=(NR%2)?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2; printf "%.3f", m}'; }

mivo_times=() sdcv_times=() ratios=()
for ((r = 0; r < rounds; r++)); do
    for w in "${words[@]}"; do
        t0=$(now)
        "$cli" --program-dir "$work/mivo" lookup "$w" --dict WordNet >/dev/null
        t1=$(now)
        sdcv -n --data-dir "$work/stardict" "$w" >/dev/null
        t2=$(now)
        a=$((t1 - t0)) b=$((t2 - t1))
        mivo_times+=("$a") sdcv_times+=("$b")
        ratios+=("$(awk -v a="$a" -v b="$b" 'BEGIN {printf "%.4f", a / b}')")
    done
done

echo "exact lookup, one process each, ${#mivo_times[@]} pairs (${#words[@]} words x $rounds rounds)"
printf '  mivo-cli lookup WORD --dict WordNet  median %s ms\n' \
    "$(printf '%s\n' "${mivo_times[@]}" | awk '{print $1 / 1000}' | median)"
printf '  sdcv -n WORD                          median %s ms\n' \
    "$(printf '%s\n' "${sdcv_times[@]}" | awk '{print $1 / 1000}' | median)"
printf '  ratio mivo/sdcv (pair by pair)        median %s\n' "$(printf '%s\n' "${ratios[@]}" | median)"

if [ -f "$build/app/dic/mivo.dic" ]; then
    "$cli" lookup house >/dev/null
    auto=()
    for ((r = 0; r < rounds; r++)); do
        t0=$(now)
        "$cli" lookup house >/dev/null
        t1=$(now)
        auto+=($((t1 - t0)))
    done
    printf 'mivo-cli lookup house (Auto, shipped folder)  median %s ms\n' \
        "$(printf '%s\n' "${auto[@]}" | awk '{print $1 / 1000}' | median)"
fi
