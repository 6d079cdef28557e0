#!/bin/sh
# Builds a fuzz target in build-fuzz/ and runs it for SECONDS (default 60), seeded with the
# corpus of real presentations (the build's PLEXIDUNE_CORPUS_DIR; set that variable in the
# environment to configure another folder). Findings land in build-fuzz/findings/.
#
#   fuzz/run.sh [SECONDS] [TARGET] [more libFuzzer options]
#
# TARGET is ppt_reader_fuzz (the default: whole files), ppt_edit_chain_fuzz (PowerPoint
# Document streams, for the edit chain and its recovery), ppt95_document_fuzz (PowerPoint
# 95 Document streams), convert_fuzz (the whole
# conversion: open, run and save), all_text_fuzz (the same with the converter's --all-text
# walk), table_form_fuzz (the clipboard's private table form, seeded with
# fuzz/table-form-seeds/ instead of the corpus), writers_fuzz (document models made from any
# bytes, saved as text, HTML, Markdown, .docx and .odt; unseeded), encrypted_fuzz
# (password-protected decks and Office 2007+ packages, read with their passwords; seeded with
# the encrypted ones), pptx_reader_fuzz (whole PowerPoint 2007+ packages, seeded with the
# corpus's pptx/ folder beside ppt/), pptx_xml_fuzz (one XML part of a slide, seeded with the
# slide, layout, master and notes parts of those packages) or pptx_parts_fuzz (a package's XML
# parts, made into a sound archive for each input; seeded with those packages cut into their
# parts). Built with AddressSanitizer and the undefined-behaviour
# checks, signed overflow among them, and the unsigned-overflow check: a size or count from
# the file that wraps around is a fault here too (wrap-around that is meant is listed in
# fuzz/integer_ignorelist.txt).
set -eu
seconds=${1:-60}
target=${2:-ppt_reader_fuzz}
[ $# -gt 2 ] && shift 2 || set --
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
work="$root/fuzz/corpus-work"
max_len=4000000
if [ "$target" != ppt_reader_fuzz ]; then
  work="$root/fuzz/corpus-work-$target"
  # Streams cut to this length still hold whole edits, and run many times faster.
  max_len=262144
fi

sanitizers="address,undefined,unsigned-integer-overflow"
flags="-fsanitize=fuzzer-no-link,$sanitizers -fno-sanitize-recover=all"
flags="$flags -fsanitize-ignorelist=$root/fuzz/integer_ignorelist.txt"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++-14 -DPLEXIDUNE_FUZZ=ON -DPLEXIDUNE_TESTS=OFF \
  ${PLEXIDUNE_CORPUS_DIR:+-DPLEXIDUNE_CORPUS_DIR="$PLEXIDUNE_CORPUS_DIR"} \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=$sanitizers" >/dev/null
cmake --build "$build" -j4 --target "$target" ppt_edit_chain_seeds ppt95_seeds
corpus=$(sed -n 's/^PLEXIDUNE_CORPUS_DIR:PATH=//p' "$build/CMakeCache.txt")
max_len=4000000
[ "$target" = table_form_fuzz ] && corpus="$root/fuzz/table-form-seeds" max_len=65536
[ "$target" = writers_fuzz ] && corpus="" max_len=65536
[ "$target" = pptx_reader_fuzz ] && corpus="$(dirname "$corpus")/pptx"
[ "$target" = pptx_xml_fuzz ] && corpus="$(dirname "$corpus")/pptx" max_len=262144
[ "$target" = pptx_parts_fuzz ] && corpus="$(dirname "$corpus")/pptx" max_len=1000000

mkdir -p "$work" "$build/findings/$target"
seeds=""
if [ -d "$corpus" ]; then
  if [ "$target" = ppt_edit_chain_fuzz ]; then
    seeds="$build/edit-chain-seeds"
    mkdir -p "$seeds"
    "$build/fuzz/ppt_edit_chain_seeds" "$seeds" "$corpus"/*.ppt
  elif [ "$target" = ppt95_document_fuzz ]; then
    seeds="$build/ppt95-seeds"
    mkdir -p "$seeds"
    "$build/fuzz/ppt95_seeds" "$seeds" "$corpus"/*.ppt
  elif [ "$target" = encrypted_fuzz ]; then
    seeds="$build/encrypted-seeds"
    mkdir -p "$seeds"
    cp "$corpus"/Password_Protected-*.ppt "$corpus"/ppt_with_png_encrypted.ppt \
      "$root"/tests/data/pptx/*-hello.pptx "$seeds"/
  elif [ "$target" = pptx_parts_fuzz ]; then
    seeds="$build/pptx-parts-seeds"
    mkdir -p "$seeds"
    python3 - "$corpus" "$seeds" <<'PARTS'
import glob, os, sys, zipfile
for deck in glob.glob(os.path.join(sys.argv[1], "*")):
    try:
        with zipfile.ZipFile(deck) as z:
            parts = [n for n in z.namelist() if n.endswith((".xml", ".rels")) and "media" not in n]
            seed = b"".join(n.encode() + b"\0" + z.read(n).replace(b"\0", b"") + b"\0" for n in parts)
    except Exception:
        continue
    with open(os.path.join(sys.argv[2], os.path.basename(deck)), "wb") as f:
        f.write(seed)
PARTS
  elif [ "$target" = pptx_xml_fuzz ]; then
    seeds="$build/pptx-xml-seeds"
    mkdir -p "$seeds"
    for deck in "$corpus"/*; do
      name=$(basename "$deck")
      for part in $(unzip -Z1 "$deck" 2>/dev/null | grep -E '^ppt/(slides|slideLayouts|slideMasters|notesSlides)/[^/]*\.xml$' | head -n 8); do
        unzip -p "$deck" "$part" >"$seeds/$name-$(basename "$part")" 2>/dev/null || true
      done
    done
  else
    seeds="$corpus"
  fi
else
  echo "fuzz/run.sh: no corpus at $corpus: starting from nothing" >&2
fi
cd "$build/findings/$target"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
exec "$build/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=20 \
  -max_len="$max_len" -print_final_stats=1 "$@" "$work" $seeds
