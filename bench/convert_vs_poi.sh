#!/usr/bin/env bash
# Races the converter against Apache POI's text extraction as whole processes in one run, on
# an ordinary disk (never tmpfs: the converter's saves wait for the disk, POI writes nothing),
# and reports the ratios against their targets:
#   the 100 corpus files in one call with -j1, and with the default jobs, against POI over the
#   same files in one JVM (targets 10x and 40x); the largest deck (customGeo.ppt) against POI
#   (30x) and against copying it durably (cp, then fsync of the copy: within 3x); generated
#   decks of 10, 100, 1000, 10000 and 30000 slides: time and peak memory linear in the slides,
#   peak memory under 3x the input + 20 MB, and beside it how it stands against the tighter
#   goal of 2x the input + 16 MB; and a generated deck of 100 MB of text (make_deck --text),
#   its peak memory against the same limit, in a default run and with --all-text.
# Each figure is the median of RUNS runs; the load of the machine is printed with them.
#   bench/convert_vs_poi.sh [RUNS]   (needs build/plexidune-convert and libapache-poi-java)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
corpus=${PLEXIDUNE_CORPUS_DIR:-../shared/corpus/ppt}
convert=$PWD/build/plexidune-convert
[ -x "$convert" ] || { echo "build the project first (build/plexidune-convert)" >&2; exit 1; }
[ -d "$corpus" ] || { echo "no corpus at $corpus" >&2; exit 1; }

mkdir -p build
work=$(mktemp -d "$PWD/build/bench-work.XXXXXX")
trap 'rm -rf "$work"' EXIT
case "$(stat -f -c %T "$work")" in
  tmpfs | ramfs) echo "$work is on $(stat -f -c %T "$work"): the race needs a real disk" >&2; exit 1 ;;
esac
echo "disk: $(stat -f -c %T "$work") ($(df --output=source "$work" | tail -1)); load: $(cut -d' ' -f1-3 /proc/loadavg); $(nproc) processors"

mkdir "$work/corpus"
cp "$corpus"/*.ppt "$work/corpus/"
chmod u+w "$work/corpus"/*.ppt
big=$work/corpus/customGeo.ppt
cp=$(ls /usr/share/java/{poi,poi-scratchpad,commons-collections4,commons-math3,commons-codec}.jar |
  tr '\n' ':')
javac -nowarn -d "$work/classes" -cp "$cp" bench/PoiTextExtract.java 2>/dev/null
poi=(java -cp "$cp:$work/classes" PoiTextExtract)
g++ -std=c++20 -O2 -Itests/formats -Isrc bench/make_deck.cpp -o "$work/make_deck"
# What the set-up wrote goes to the disk now, not while the races run: the converter's saves
# wait for the disk, and should not wait for the set-up's copies too.
sync

# median wall-clock seconds and the peak resident kilobytes of a command; `fresh` (a
# command) runs before each run, untimed, so that every run writes its documents anew
measure() {
  local times=() start end
  for _ in $(seq "$runs"); do
    eval "$fresh"
    start=$EPOCHREALTIME
    "$@" >/dev/null 2>&1 || true
    end=$EPOCHREALTIME
    times+=("$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.6f", e - s }')")
  done
  eval "$fresh"
  /usr/bin/time -o "$work/time.out" -f "%M %U %S" "$@" >/dev/null 2>&1 || true
  printf '%s %s\n' "$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")" \
    "$(tail -1 "$work/time.out")"
}

# The processor time (user + system, its workers included) is shown beside the wall clock:
# on a machine that others load it says what the wall clock cannot.
declare -A seconds kilobytes
report() {  # label, command...
  local label=$1 t m u s
  shift
  read -r t m u s < <(measure "$@")
  seconds[$label]=$t
  kilobytes[$label]=$m
  printf '  %-26s %9.4f s %9d KB   cpu %6.2f s\n' "$label" "$t" "$m" "$(awk -v u="$u" -v s="$s" 'BEGIN { print u + s }')"
}
ratio() { awk -v a="${seconds[$1]}" -v b="${seconds[$2]}" 'BEGIN { printf "%.1f", (b > 0 ? a / b : 0) }'; }
verdict() {  # value, comparison (ge|le), target
  awk -v v="$1" -v t="$3" -v c="$2" 'BEGIN { ok = (c == "ge") ? v >= t : v <= t; print ok ? "met" : "NOT met" }'
}

out=$work/out
fresh="rm -rf '$out'"
echo "the corpus: $(ls "$work/corpus" | wc -l) files, $(du -cb "$work/corpus"/*.ppt | tail -1 | cut -f1) bytes"
report convert-corpus-j1 "$convert" -q -j1 -o "$out" "$work/corpus"/*.ppt
report convert-corpus-jobs "$convert" -q -o "$out" "$work/corpus"/*.ppt
fresh=:
report poi-corpus "${poi[@]}" "$work/corpus"/*.ppt

echo "the largest deck: customGeo.ppt, $(stat -c %s "$big") bytes"
fresh="rm -rf '$out'"
report convert-customGeo "$convert" -q -o "$out" "$big"
fresh="rm -f '$work/copy.ppt'"
report copy-customGeo sh -c 'cp "$0" "$1" && sync "$1"' "$big" "$work/copy.ppt"
fresh=:
report poi-customGeo "${poi[@]}" "$big"

echo "generated decks:"
fresh="rm -rf '$out'"
decks=(10 100 1000 10000 30000)
for n in "${decks[@]}"; do
  "$work/make_deck" "$n" "$work/deck$n.ppt"
  sync
  report "convert-$n-slides" "$convert" -q -o "$out" "$work/deck$n.ppt"
done

"$work/make_deck" --text 100 "$work/text100.ppt"
sync
report convert-text100 "$convert" -q -o "$out" "$work/text100.ppt"
report convert-text100-all "$convert" -q --all-text -o "$out" "$work/text100.ppt"

echo "ratios (target):"
r=$(ratio poi-corpus convert-corpus-j1)
echo "  POI / converter -j1, corpus:       ${r}x (>= 10x: $(verdict "$r" ge 10))"
r=$(ratio poi-corpus convert-corpus-jobs)
echo "  POI / converter, default jobs:     ${r}x (>= 40x: $(verdict "$r" ge 40))"
r=$(ratio poi-customGeo convert-customGeo)
echo "  POI / converter, customGeo.ppt:    ${r}x (>= 30x: $(verdict "$r" ge 30))"
r=$(ratio convert-customGeo copy-customGeo)
echo "  converter / durable copy:          ${r}x (<= 3x: $(verdict "$r" le 3))"
echo "generated decks, per slide and against the input:"
for n in "${decks[@]}"; do
  size=$(stat -c %s "$work/deck$n.ppt")
  kb=${kilobytes[convert-$n-slides]}
  limit=$(((3 * size + 20 * 1024 * 1024) / 1024))
  goal=$(((2 * size + 16 * 1024 * 1024) / 1024))
  awk -v n="$n" -v t="${seconds[convert-$n-slides]}" -v kb="$kb" -v size="$size" -v limit="$limit" \
    -v goal="$goal" \
    'BEGIN { printf "  %5d slides: %8.1f us/slide, peak %6d KB (input %6d KB; limit %6d KB: %s; goal %6d KB: %s)\n",
             n, t / n * 1e6, kb, size / 1024, limit, kb < limit ? "met" : "NOT met",
             goal, kb < goal ? "met" : "not yet" }'
done
size=$(stat -c %s "$work/text100.ppt")
limit=$(((3 * size + 20 * 1024 * 1024) / 1024))
echo "a deck of 100 MB of text (input $((size / 1024)) KB), peak memory against 3x the input + 20 MB ($limit KB):"
for label in convert-text100 convert-text100-all; do
  kb=${kilobytes[$label]}
  awk -v l="$label" -v kb="$kb" -v size="$size" -v limit="$limit" \
    'BEGIN { printf "  %-20s peak %7d KB, %4.1fx the input (%s)\n", l, kb, kb * 1024 / size,
             kb < limit ? "met" : "NOT met" }'
done
