#!/bin/sh
# Fetches the test corpus that tests/corpus/MANIFEST.tsv names, from GitHub at the commit
# the manifest gives, and verifies every file's size and SHA-256; or, with --verify, only
# verifies a corpus already on the disk (the shared one beside the project, or a fetched
# copy).
#
#   scripts/fetch-corpus.sh [DEST]            fetch into DEST (default: tests/corpus), then verify
#   scripts/fetch-corpus.sh --verify [DIR]    verify DIR (default: ../shared/corpus if it is
#                                             there, else tests/corpus)
#
# DEST and DIR hold the corpus's ppt/ and pptx/ folders. A file already there with the right
# checksum is not fetched again; a file is written under a temporary name and takes its own
# only once its checksum is right, so an interrupted fetch leaves no wrong file behind.
# PLEXIDUNE_CORPUS_SOURCE, when set, is fetched from instead of GitHub: a mirror holding the
# repository's files at their paths (a file:// address serves for a local copy).
# Exit status: 0 when every file is there and right, 1 otherwise, 2 for a usage error.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
manifest=$root/tests/corpus/MANIFEST.tsv

usage() {
  echo "usage: scripts/fetch-corpus.sh [DEST] | --verify [DIR]" >&2
  exit 2
}

verify_only=false
case ${1:-} in
  --verify) verify_only=true; shift ;;
  -h|--help) sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  -*) usage ;;
esac
[ $# -le 1 ] || usage

if [ $# -eq 1 ]; then
  dest=$1
elif $verify_only && [ -d "$root/../shared/corpus/ppt" ]; then
  dest=$root/../shared/corpus
else
  dest=$root/tests/corpus
fi

[ -f "$manifest" ] || { echo "fetch-corpus: $manifest is missing" >&2; exit 1; }
commit=$(sed -n 's/^# commit\t//p' "$manifest")
repository=$(sed -n 's/^# repository\t//p' "$manifest")
[ -n "$commit" ] && [ -n "$repository" ] || {
  echo "fetch-corpus: the manifest names no repository or commit" >&2
  exit 1
}
raw=${PLEXIDUNE_CORPUS_SOURCE:-https://raw.githubusercontent.com/${repository#https://github.com/}/$commit}

# Whether FILE has SIZE bytes and the checksum SUM.
matches() {
  [ -f "$1" ] || return 1
  [ "$(wc -c <"$1" | tr -d ' ')" = "$2" ] || return 1
  [ "$(sha256sum "$1" | cut -d' ' -f1)" = "$3" ]
}

fetch() {  # URL FILE
  if command -v curl >/dev/null 2>&1; then
    curl --fail --silent --show-error --location --retry 3 --output "$2" "$1"
  elif command -v wget >/dev/null 2>&1; then
    wget --quiet --tries=3 --output-document="$2" "$1"
  else
    echo "fetch-corpus: neither curl nor wget is installed" >&2
    return 1
  fi
}

tab=$(printf '\t')
bad=0
count=0
listed=$(mktemp)
trap 'rm -f "$listed"' EXIT
while IFS=$tab read -r place size sum origin; do
  case $place in ''|'#'*) continue ;; esac
  count=$((count + 1))
  echo "$place" >>"$listed"
  file=$dest/$place
  if matches "$file" "$size" "$sum"; then continue; fi
  if $verify_only; then
    if [ -f "$file" ]; then
      echo "fetch-corpus: $file: wrong size or checksum (want $size bytes, SHA-256 $sum)" >&2
    else
      echo "fetch-corpus: $file: missing" >&2
    fi
    bad=$((bad + 1))
    continue
  fi
  mkdir -p "$(dirname "$file")"
  partial=$file.partial
  if fetch "$raw/$origin" "$partial" && matches "$partial" "$size" "$sum"; then
    mv -f "$partial" "$file"
  else
    rm -f "$partial"
    echo "fetch-corpus: $raw/$origin: could not be fetched whole and right" >&2
    bad=$((bad + 1))
  fi
done <"$manifest"

# Files in the corpus's folders that the manifest does not name: a corpus that grew without
# its manifest.
for folder in ppt pptx; do
  [ -d "$dest/$folder" ] || continue
  for file in "$dest/$folder"/*; do
    [ -f "$file" ] || continue
    case $file in *.partial) continue ;; esac
    if ! grep -qxF "$folder/$(basename "$file")" "$listed"; then
      echo "fetch-corpus: $file: not in the manifest" >&2
      bad=$((bad + 1))
    fi
  done
done

if [ "$bad" -ne 0 ]; then
  echo "fetch-corpus: $bad of the corpus's files are not as the manifest says ($dest)" >&2
  exit 1
fi
echo "fetch-corpus: all $count files verified in $dest"
