#!/usr/bin/env bash
# Races the converter on the PowerPoint 2007+ corpus (one job) against LibreOffice's headless
# conversion of the same decks in one invocation (the route users take today; the target is
# 50 times faster), on an ordinary disk. LibreOffice has no filter from a presentation to a
# word-processor document ("no export filter" for doc), so its route is two conversions; the
# race times the first alone, to OpenDocument and to PDF, each of all the decks in one
# invocation, and counts what it wrote; then has bench_pptx_memory read a
# generated deck of 10,000 slides (peak memory under 3 times the parts read plus 20 MB) and
# times the converter on generated decks of 1,000 and 10,000 slides (linear).
# The reader against merely inflating the parts it reads is bench_pptx_reader's figure.
#   bench/pptx_vs_libreoffice.sh [BUILD]   (BUILD: a build with -DPLEXIDUNE_BENCH=ON,
#                                          default build-bench; needs soffice)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
corpus=${PLEXIDUNE_CORPUS_DIR:-../shared/corpus/ppt}/../pptx
convert=$PWD/$build/plexidune-convert
memory=$PWD/$build/bench/bench_pptx_memory
[ -x "$convert" ] && [ -x "$memory" ] || { echo "build $build with -DPLEXIDUNE_BENCH=ON first" >&2; exit 1; }
work=$(mktemp -d "$PWD/$build/pptx-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
echo "disk: $(stat -f -c %T "$work"); load: $(cut -d' ' -f1-3 /proc/loadavg); $(nproc) processors"
mkdir "$work/decks"
cp "$corpus"/* "$work/decks/"
count=$(ls "$work/decks" | wc -l)
seconds() { local start end; start=$(date +%s.%N); "$@" >/dev/null 2>&1 || true; end=$(date +%s.%N); echo "$end - $start" | bc; }

ours=$(seconds "$convert" -q -j1 -r "$work/decks")
echo "corpus ($count decks): converter -j1 ${ours}s, $(ls "$work"/decks/*.doc | wc -l) documents"
for format in odp pdf; do
  theirs=$(seconds soffice -env:UserInstallation=file://$work/profile --headless \
    --convert-to "$format" --outdir "$work/lo-$format" "$work"/decks/*.p??? )
  echo "  LibreOffice to $format: ${theirs}s, $(ls "$work/lo-$format" | wc -l) files:" \
    "$(echo "scale=1; $theirs / $ours" | bc)x (target 50x)"
done

for n in 1000 10000; do
  "$memory" --make "$n" "$work/gen$n.pptx"
  t=$(seconds "$convert" -q -j1 "$work/gen$n.pptx")
  echo "generated deck of $n slides: converter ${t}s ($(echo "scale=1; $t * 1000000 / $n" | bc) us a slide)"
done
"$memory" "$work/gen10000.pptx"
