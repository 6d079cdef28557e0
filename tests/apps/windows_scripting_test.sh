#!/usr/bin/env bash
# plexidune-office.exe driven by a VBScript under Wine's own cscript, as a user's script
# drives it: the script's output is compared line by line with what the applications'
# documented object model answers, and the document it saved is read back by catdoc.
#   windows_scripting_test.sh WINE_RUN PREFIX WINDOWS_BUILD SCRIPT.vbs EXPECTED FIXTURE.ppt
set -uo pipefail
wine_run=$1
prefix=$2
windows_build=$(realpath "$3")
script=$(realpath "$4")
expected=$(realpath "$5")
fixture=$(realpath "$6")
command -v catdoc >/dev/null || { echo "SKIP: catdoc is not installed"; exit 77; }
wine() { "$wine_run" "$prefix" "$@"; }
work=$(mktemp -d "$windows_build/scripting-test.XXXXXX")
trap 'wine "$windows_build/plexidune-office.exe" /UnregServer /AllUsers >/dev/null 2>&1; rm -rf "$work"' EXIT
dos() { echo "Z:$(echo "$1" | tr / '\\')"; }
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

wine "$windows_build/plexidune-office.exe" /RegServer /AllUsers >/dev/null ||
  { echo "FAIL: plexidune-office.exe could not be registered" >&2; exit 1; }
cp "$fixture" "$work/two-slides.ppt"
status=0
wine cscript //nologo "$(dos "$script")" "$(dos "$work/two-slides.ppt")" "$(dos "$work/saved.doc")" \
  >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 0 ] || fail "the script ended with status $status: $(cat "$work/err")"
diff "$expected" <(tr -d '\r' <"$work/out") >"$work/diff" ||
  fail "the script's output differs from the object model's: $(cat "$work/diff")"
[ "$(catdoc -d utf-8 "$work/saved.doc" | tr -s '\n' ' ')" = "Saved again " ] ||
  fail "Document.Save wrote: $(catdoc -d utf-8 "$work/saved.doc")"
cmp -s "$fixture" "$work/two-slides.ppt" || fail "writing a TextRange changed the presentation's file"
exit $failed
