#!/usr/bin/env bash
# The Windows converter under Wine on the paths Windows users have: a walk through names made
# on other systems (CON.ppt, a?b.ppt) and a path of over 300 characters, each converted or
# failed by its name; UNC and \\?\ names kept as they are; wildcards expanded as Windows
# programs expand them; a document another program holds open reported as that.
#   windows_paths_test.sh WINE_RUN PREFIX WINDOWS_BUILD FIXTURE.ppt HOLD_FILE.exe
set -uo pipefail
wine_run=$1
prefix=$2
windows_build=$(realpath "$3")
fixture=$(realpath "$4")
hold_file=$5
convert() { "$wine_run" "$prefix" "$windows_build/plexidune-convert.exe" --office=own "$@"; }
work=$(mktemp -d "$windows_build/paths-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }
dos="Z:$(echo "$work" | tr / '\\')"

# Long enough, wherever the build folder lies, to pass 300 characters with the deck's name.
deep="tree/$(printf 'd%.0s' $(seq 120))/$(printf 'e%.0s' $(seq 120))/$(printf 'f%.0s' $(seq 60))"
mkdir -p "$work/$deep"
for name in CON.ppt 'a?b.ppt' plain.ppt "$deep/deep.ppt"; do cp "$fixture" "$work/tree/$name" 2>/dev/null ||
  cp "$fixture" "$work/$name"; done
[ "${#dos}" -gt 0 ] && [ $((${#dos} + ${#deep} + 10)) -gt 300 ] || fail "the deep path is not over 300 characters"

# run ARGUMENTS...: the converter in the work folder, its status in $status, messages in
# out and err (without carriage returns).
run() {
  status=0
  (cd "$work" && convert "$@" >"$work/out.raw" 2>"$work/err.raw") || status=$?
  tr -d '\r' <"$work/out.raw" >"$work/out"
  tr -d '\r' <"$work/err.raw" >"$work/err"
}
documents() { (cd "$work" && find . -name '*.Plexidune.doc' | sort | tr '\n' ' '); }
clean() { find "$work" -name '*.Plexidune.doc' -delete; }

# The walk: the device-like name and the deep one converted, the one Windows cannot name
# failed by its name, nothing skipped without a word.
run -r tree
[ "$status" -eq 1 ] || fail "the walk: status $status: $(cat "$work/err")"
[ "$(documents)" = "./tree/CON.ppt.Plexidune.doc ./$deep/deep.ppt.Plexidune.doc ./tree/plain.ppt.Plexidune.doc " ] ||
  fail "the walk wrote: $(documents)"
grep -q '^plexidune-convert: tree\\a.b\.ppt: the file cannot be reached by its name on this system (.*)\. No document was written\.$' \
  "$work/err" || fail "the walk reports a?b.ppt as: $(cat "$work/err")"
grep -q '3 converted, 1 failed' "$work/err" || fail "the walk's summary: $(cat "$work/err")"
clean

# Names in the system's literal form and UNC names stay what they are.
run "\\\\?\\$dos\\tree\\CON.ppt" '\\server\share\x.ppt'
[ "$status" -eq 1 ] || fail "literal and UNC names: status $status"
[ "$(documents)" = "./tree/CON.ppt.Plexidune.doc " ] || fail "the literal name wrote: $(documents)"
grep -qF 'PowerPoint could not open "\\server\share\x.ppt"' "$work/err" ||
  fail "the UNC name became: $(cat "$work/err")"
clean

# Wildcards, as cmd hands them over: expanded in the order of the names; one that matches
# nothing fails by its name.
run 'tree\*.ppt' 'tree\?ON.ppt' 'nothing*.ppt'
[ "$status" -eq 1 ] || fail "wildcards: status $status"
grep -c '^\[[0-9]/5\]' "$work/out" | grep -qx 5 || fail "wildcards gave: $(cat "$work/out")"
grep -q '^\[1/5\] tree\\CON.ppt$' "$work/out" && grep -q '^\[3/5\] tree\\plain.ppt$' "$work/out" &&
  grep -q '^\[4/5\] tree\\CON.ppt$' "$work/out" || fail "wildcards in order: $(cat "$work/out")"
grep -q '^plexidune-convert: nothing\*\.ppt: The presentation could not be read: .*does not exist' \
  "$work/err" || fail "a wildcard that matches nothing: $(cat "$work/err")"
[ "$(documents)" = "./tree/CON.ppt.Plexidune.doc ./tree/plain.ppt.Plexidune.doc " ] ||
  fail "wildcards wrote: $(documents)"

# No worker processes on Windows: -j refuses more than 1, and --help says so.
run -j 4 tree/plain.ppt
[ "$status" -eq 2 ] && grep -q 'only 1 can be given' "$work/err" || fail "-j 4: status $status: $(cat "$work/err")"
run --help
grep -q 'only 1: on Windows the presentations are converted one after the' "$work/out" ||
  fail "--help does not say -j takes only 1"

# A document another program holds open: the save says so, and the document stays as it was.
clean
run tree/plain.ppt
cp "$work/tree/plain.ppt.Plexidune.doc" "$work/before.doc"
"$wine_run" "$prefix" "$hold_file" "$dos\tree\plain.ppt.Plexidune.doc" 6 >"$work/held" 2>&1 &
holding=$!
for _ in $(seq 100); do grep -q held "$work/held" && break; sleep 0.1; done
run tree/plain.ppt
[ "$status" -eq 1 ] || fail "a save over a document held open: status $status"
grep -q '^plexidune-convert: tree/plain\.ppt: The document was not saved: Word cannot save ".*plain\.ppt\.Plexidune\.doc": the file is open in another program\.$' \
  "$work/err" || fail "a save over a document held open is reported as: $(cat "$work/err")"
wait $holding
cmp -s "$work/before.doc" "$work/tree/plain.ppt.Plexidune.doc" || fail "the held document changed"
[ -z "$(find "$work/tree" -name '.~save*')" ] || fail "a save over a held document left its temporary"

exit $failed
