#!/usr/bin/env bash
# The README's recipe for converting an archive across machines with GNU parallel, run on
# this machine alone (":" is the local host): names with spaces and newlines travel as NUL-
# separated records, each job's exit status tells whether its share converted, and the
# layout of the archive is recreated under the output folder.
#   parallel_recipe_test.sh PATH/TO/plexidune-convert FIXTURE.ppt
set -euo pipefail
convert=$(realpath "$1")
fixture=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
archive=$work/archive
mkdir -p "$archive/2019/spring" "$archive/2020" "$work/bin"
good=("2019/spring/first talk.ppt" "2019/b.PPT" "2020/$(printf 'line\nbreak').ppt" "top.ppt"
      "2020/z.Ppt")
for name in "${good[@]}"; do cp "$fixture" "$archive/$name"; done
printf 'PK\003\004 not a presentation' >"$archive/2020/broken.ppt"
echo "notes" >"$archive/2020/notes.txt"
# The converter as the other machines would find it: on the PATH.
ln -s "$convert" "$work/bin/plexidune-convert"
export PATH=$work/bin:$PATH

# The recipe, with the local host for the list of machines.
status=0
(cd "$archive" && find . -iname '*.ppt' -print0 | sort -z |
  parallel --pipe --recend '\0' -N 2 --jobs 1 --sshlogin 3/: --joblog "$work/jobs.log" \
    --workdir "$archive" plexidune-convert -q -o "$work/documents" --files-from -) \
  >"$work/out" 2>"$work/err" || status=$?

failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }
# Six presentations in pairs: three jobs, of which the one holding broken.ppt fails.
[ "$status" -eq 1 ] || fail "parallel's status is $status, expected 1 (one job failed)"
[ "$(awk 'NR > 1 && $7 == 1' "$work/jobs.log" | wc -l)" -eq 1 ] || fail "joblog: $(cat "$work/jobs.log")"
[ "$(awk 'NR > 1' "$work/jobs.log" | wc -l)" -eq 3 ] || fail "three jobs expected"
grep -q 'broken.ppt' "$work/err" || fail "the failure is not named: $(cat "$work/err")"
[ ! -s "$work/out" ] || fail "--quiet wrote: $(cat "$work/out")"
for name in "${good[@]}"; do
  doc=$work/documents/$name.Plexidune.doc
  [ -s "$doc" ] || fail "no document for $name"
  if command -v catdoc >/dev/null; then
    catdoc -d utf-8 "$doc" | grep -q 'Notes of slide one' || fail "$name: the document is not whole"
  fi
done
[ -z "$(find "$archive" -name '*.Plexidune.doc')" ] || fail "documents were written into the archive"
[ "$failed" -eq 0 ] && echo "1 passed, 0 failed" || { echo "0 passed, 1 failed"; exit 1; }
