#!/bin/sh
# Records what the converter says and writes for every presentation of a folder: the whole
# conversation with the two applications (--trace), for a plain run, one with --markers and
# one with --all-text, and the text of each document as catdoc reads it. Two recordings, one
# before a change and one after, compare with `diff -r`: a change that must not touch the
# conversation or the documents leaves no difference.
#
#   scripts/trace-corpus.sh OUT [CONVERTER [FOLDER]]
#
# CONVERTER defaults to build/plexidune-convert, FOLDER to ../shared/corpus/ppt. Each deck is
# converted from a copy at the same place every time (the trace names the paths), so that the
# recordings of two builds can be compared line by line. A date field that shows the time of
# the run (--all-text types the master's fields) differs between recordings made at
# different times, and only there.
set -eu
out=${1:?usage: scripts/trace-corpus.sh OUT [CONVERTER [FOLDER]]}
root=$(cd "$(dirname "$0")/.." && pwd)
converter=$(realpath "${2:-$root/build/plexidune-convert}")
folder=${3:-$root/../shared/corpus/ppt}
work=${TMPDIR:-/tmp}/plexidune-trace-corpus
mkdir -p "$out"
count=0
for deck in "$folder"/*; do
  [ -f "$deck" ] || continue
  name=$(basename "$deck")
  for mode in plain markers all-text; do
    case $mode in
      plain) flags= ;;
      markers) flags=--markers ;;
      all-text) flags=--all-text ;;
    esac
    rm -rf "$work"
    mkdir -p "$work"
    cp "$deck" "$work/$name"
    status=0
    # shellcheck disable=SC2086
    (cd "$work" && "$converter" --trace $flags "$name") >"$out/$name.$mode.out" \
      2>"$out/$name.$mode.trace" || status=$?
    echo "$status" >"$out/$name.$mode.status"
    document="$work/$name.Plexidune.doc"
    if [ -f "$document" ]; then
      catdoc -d utf-8 "$document" >"$out/$name.$mode.text" 2>&1 || true
    else
      echo "(no document)" >"$out/$name.$mode.text"
    fi
  done
  count=$((count + 1))
done
rm -rf "$work"
echo "$count presentations recorded in $out"
