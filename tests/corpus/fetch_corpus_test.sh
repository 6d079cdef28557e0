#!/bin/bash
# scripts/fetch-corpus.sh against a corpus of its own: it verifies the corpus in use; it
# fetches the whole corpus from a mirror laid out as the repository is (here a local copy of
# the corpus, since the tests reach no network), replacing a damaged file and keeping the
# right ones; and it reports, with status 1, a file missing, a file wrong, a file the
# manifest does not name and a file the mirror does not have.
#   fetch_corpus_test.sh SOURCE_DIR CORPUS_DIR
set -u
source_dir=$1
corpus=$2
script=$source_dir/scripts/fetch-corpus.sh
if [ ! -d "$corpus" ]; then
  echo "the corpus is not at $corpus"
  [ "${CI:-}" = true ] && exit 1
  exit 77
fi
root=$(dirname "$corpus")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {  # WHAT EXPECTED-STATUS COMMAND...
  local what=$1 want=$2
  shift 2
  "$@" >"$work/out" 2>&1
  local got=$?
  if [ "$got" != "$want" ]; then
    echo "FAIL: $what: status $got, not $want"
    cat "$work/out"
    failures=$((failures + 1))
  fi
}
says() {  # WHAT TEXT
  if ! grep -qF -- "$2" "$work/out"; then
    echo "FAIL: $1: no \"$2\" in:"
    cat "$work/out"
    failures=$((failures + 1))
  fi
}

check "the corpus in use verifies" 0 "$script" --verify "$root"

# A mirror with the repository's layout.
mirror=$work/mirror
mkdir -p "$mirror/test-data/slideshow" "$mirror/test-data/hpsf"
while IFS=$'\t' read -r place _ _ origin; do
  case $place in '' | '#'*) continue ;; esac
  ln -s "$root/$place" "$mirror/$origin"
done <"$source_dir/tests/corpus/MANIFEST.tsv"
export PLEXIDUNE_CORPUS_SOURCE=file://$mirror

fetched=$work/fetched
mkdir -p "$fetched/ppt"
first=$(awk -F'\t' '!/^#/ && /^ppt\// {print $1; exit}' "$source_dir/tests/corpus/MANIFEST.tsv")
echo "not the deck" >"$fetched/$first"
check "a whole fetch" 0 "$script" "$fetched"
check "the fetched copy verifies" 0 "$script" --verify "$fetched"
cmp -s "$root/$first" "$fetched/$first" || {
  echo "FAIL: the damaged $first was not replaced"
  failures=$((failures + 1))
}
if find "$fetched" -name '*.partial' | grep -q .; then
  echo "FAIL: a fetch left partial files"
  failures=$((failures + 1))
fi

rm "$fetched/$first"
echo "junk" >"$fetched/pptx/extra.pptx"
check "a missing and an unlisted file" 1 "$script" --verify "$fetched"
says "a missing file" "$fetched/$first: missing"
says "an unlisted file" "$fetched/pptx/extra.pptx: not in the manifest"
rm "$fetched/pptx/extra.pptx"

echo "junk" >"$fetched/$first"
rm "$mirror/$(awk -F'\t' -v p="$first" '$1 == p {print $4}' "$source_dir/tests/corpus/MANIFEST.tsv")"
check "a file the mirror does not have" 1 "$script" "$fetched"
says "a file the mirror does not have" "could not be fetched whole and right"
check "a wrong file" 1 "$script" --verify "$fetched"
says "a wrong file" "$fetched/$first: wrong size or checksum"

check "a usage error" 2 "$script" --nonsense
[ "$failures" -eq 0 ] && echo "fetch-corpus.sh: all checks passed"
exit $((failures > 0))
