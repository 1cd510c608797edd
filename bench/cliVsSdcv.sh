#!/usr/bin/env bash
# Per-process lookup time of `mivo-cli lookup WORD --dict WordNet` against sdcv,
# exact (`sdcv -n -e`) and fuzzy (`sdcv -n`), on the same WordNet 3.0 data
# (Debian wordnet-base, turned into StarDict files by stardict-tools and
# imported into Mivo with `mivo-cli import`). They run in turn, word by word,
# so the ratios hold when the machine's speed drifts.
# Also times `mivo-cli lookup` with all dictionaries (Auto) on the shipped
# program folder. Figures only, no verdict.
#   [MIVO_CLI=path/to/mivo-cli] bench/cliVsSdcv.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail

build=$(realpath "${1:-$(dirname "$0")/../build}")
rounds=${2:-20}
# MIVO_CLI: another mivo-cli to time on the same data (an older build, say).
cli=${MIVO_CLI:-$build/app/mivo-cli}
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

ms() { printf '%s\n' "$@" | awk '{print $1 / 1000}' | median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.4f", a / b}'; }

# Each word: mivo-cli, then sdcv fuzzy (its default), then sdcv exact (-e,
# the same question mivo-cli answers).
mivo_times=() fuzzy_times=() exact_times=() fuzzy_ratios=() exact_ratios=()
for ((r = 0; r < rounds; r++)); do
    for w in "${words[@]}"; do
        t0=$(now)
        "$cli" --program-dir "$work/mivo" lookup "$w" --dict WordNet >/dev/null
        t1=$(now)
        sdcv -n --data-dir "$work/stardict" "$w" >/dev/null
        t2=$(now)
        sdcv -n -e --data-dir "$work/stardict" "$w" >/dev/null
        t3=$(now)
        a=$((t1 - t0)) b=$((t2 - t1)) c=$((t3 - t2))
        mivo_times+=("$a") fuzzy_times+=("$b") exact_times+=("$c")
        fuzzy_ratios+=("$(ratio "$a" "$b")") exact_ratios+=("$(ratio "$a" "$c")")
    done
done

echo "lookup, one process each, ${#mivo_times[@]} rounds of three (${#words[@]} words x $rounds)"
echo "  $cli"
printf '  mivo-cli lookup WORD --dict WordNet  median %s ms\n' "$(ms "${mivo_times[@]}")"
printf '  sdcv -n -e WORD (exact)               median %s ms\n' "$(ms "${exact_times[@]}")"
printf '  sdcv -n WORD (fuzzy)                  median %s ms\n' "$(ms "${fuzzy_times[@]}")"
printf '  ratio mivo/sdcv exact (pair by pair)  median %s\n' \
    "$(printf '%s\n' "${exact_ratios[@]}" | median)"
printf '  ratio mivo/sdcv fuzzy (pair by pair)  median %s\n' \
    "$(printf '%s\n' "${fuzzy_ratios[@]}" | median)"

if [ -f "$build/app/dic/mivo.dic" ]; then
    "$cli" --program-dir "$build/app" lookup house >/dev/null
    auto=()
    for ((r = 0; r < rounds; r++)); do
        t0=$(now)
        "$cli" --program-dir "$build/app" lookup house >/dev/null
        t1=$(now)
        auto+=($((t1 - t0)))
    done
    printf 'mivo-cli lookup house (Auto, shipped folder)  median %s ms\n' \
        "$(printf '%s\n' "${auto[@]}" | awk '{print $1 / 1000}' | median)"
fi
