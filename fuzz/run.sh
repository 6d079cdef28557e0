#!/bin/sh
# Builds a fuzz target in build-fuzz/ and runs it for SECONDS (default 60), seeded with the
# corpus of real presentations. TARGET is ppt_reader_fuzz (the default: whole files) or
# ppt_edit_chain_fuzz (PowerPoint Document streams, for the edit chain and its recovery).
# Findings land in build-fuzz/findings/.
set -eu
seconds=${1:-60}
target=${2:-ppt_reader_fuzz}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
corpus="$root/../shared/corpus/ppt"
work="$root/fuzz/corpus-work"
max_len=4000000
if [ "$target" != ppt_reader_fuzz ]; then
  work="$root/fuzz/corpus-work-$target"
  # Streams cut to this length still hold whole edits, and run many times faster.
  max_len=262144
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++-14 -DPLEXIDUNE_FUZZ=ON -DPLEXIDUNE_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" -j4 --target "$target" ppt_edit_chain_seeds

mkdir -p "$work" "$build/findings"
seeds=""
if [ -d "$corpus" ]; then
  if [ "$target" = ppt_edit_chain_fuzz ]; then
    seeds="$build/edit-chain-seeds"
    mkdir -p "$seeds"
    "$build/fuzz/ppt_edit_chain_seeds" "$seeds" "$corpus"/*.ppt
  else
    seeds="$corpus"
  fi
fi
cd "$build/findings"
exec "$build/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
  -max_len="$max_len" -print_final_stats=1 "$work" $seeds
