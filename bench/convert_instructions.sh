#!/usr/bin/env bash
# Counts the instructions the converter's runs spend on decks (valgrind's callgrind): the
# launch of the two applications and the conversion run, opening and saving included, each
# deck in a call of its own and then all of them in one call. It is the measure of what the
# automation conversation costs, free of the disk's and the machine's noise, and of the
# program's start and its worker processes (a forked worker inherits its parent's counts, so
# only the runs themselves are counted). With a second converter (an older build, say) both
# are counted on the same copies.
#   bench/convert_instructions.sh [OTHER-CONVERTER] [DECK.ppt...]
# (needs build/plexidune-convert and valgrind; the decks default to five corpus files)
set -euo pipefail
cd "$(dirname "$0")/.."
convert=$PWD/build/plexidune-convert
[ -x "$convert" ] || { echo "build the project first (build/plexidune-convert)" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
other=
if [ $# -gt 0 ] && [ "${1##*.}" != ppt ]; then other=$(realpath "$1"); shift; fi
corpus=${PLEXIDUNE_CORPUS_DIR:-../shared/corpus/ppt}
decks=("$@")
if [ ${#decks[@]} -eq 0 ]; then
  for name in customGeo 23884_defense_FINAL_OOimport_edit iisd_report 38256 54111; do
    decks+=("$corpus/$name.ppt")
  done
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for deck in "${decks[@]}"; do cp "$deck" "$work/"; done
chmod u+w "$work"/*.ppt

# instructions of the runs of one call of a converter over the given files, in whichever
# process they ran (a converter that can convert in parallel is asked for one job at a time)
count() {
  local program=$1; shift
  local jobs=()
  "$program" --help 2>/dev/null | grep -q -- '--jobs' && jobs=(-j1)
  rm -f "$work"/*.Plexidune.doc "$work"/cg.*
  valgrind --tool=callgrind --trace-children=yes --callgrind-out-file="$work/cg.%p" \
    --collect-atstart=no --toggle-collect='plexidune::conversion::LaunchApplications*' \
    --toggle-collect='plexidune::conversion::ConvertSlides*' \
    "$program" "${jobs[@]}" "$@" >/dev/null 2>&1 || true
  awk '/^totals:/ { sum += $2 } END { print sum }' "$work"/cg.*
}

printf '%-45s %15s' deck instructions
[ -n "$other" ] && printf ' %15s %7s' other ratio
printf '\n'
row() {  # label, files...
  local label=$1; shift
  local ours theirs
  ours=$(count "$convert" "$@")
  printf '%-45s %15s' "$label" "$ours"
  if [ -n "$other" ]; then
    theirs=$(count "$other" "$@")
    printf ' %15s %7s' "$theirs" "$(awk -v a="$theirs" -v b="$ours" 'BEGIN { printf "%.2f", a / b }')"
  fi
  printf '\n'
}
for deck in "$work"/*.ppt; do row "$(basename "$deck")" "$deck"; done
row "all in one call" "$work"/*.ppt
