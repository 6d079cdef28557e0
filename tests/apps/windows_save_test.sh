#!/usr/bin/env bash
# The Windows converter's save under Wine: Ctrl+C (which Wine hands a console program for
# SIGINT) and a kill during a save held between its last write and its rename leave
# nothing behind and the earlier document as it was; a replaced document keeps its
# attributes.
#   windows_save_test.sh WINE_RUN PREFIX WINDOWS_BUILD FIXTURE.ppt
set -uo pipefail
wine_run=$1
prefix=$2
windows_build=$(realpath "$3")
fixture=$(realpath "$4")
wine() { "$wine_run" "$prefix" "$@"; }
work=$(mktemp -d "$windows_build/save-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }
dos="Z:$(echo "$work" | tr / '\\')"
cp "$fixture" "$work/talk.ppt"
document=$work/talk.ppt.Plexidune.doc
# This test's converter process, as Wine names it (the program's path as it was started),
# told from other tests' by the deck it was given, in this test's own folder.
deck="$dos\\talk.ppt"
# The converter with its save held (by its test seam) between its last write and its rename.
held="$windows_build/plexidune-convert-seams.exe --hold-save-ms=20000 --"
converter_pid() {
  pgrep -f "^$(printf '%s' "$held --office=own $deck" |
    sed 's/[].[\\*^$]/\\&/g')\$" | head -n1
}

# interrupt SIGNAL: a save held for a while, interrupted once its temporary is there.
interrupt() {
  # shellcheck disable=SC2086 # the held converter's words
  (cd "$work" && wine $held --office=own "$deck" >/dev/null 2>&1) &
  local runner=$! pid=
  for _ in $(seq 150); do
    [ -n "$(find "$work" -name '.~save-*')" ] && pid=$(converter_pid) && [ -n "$pid" ] && break
    sleep 0.1
  done
  [ -n "$pid" ] || { fail "$1: the save was never held"; wait $runner; return; }
  kill "-$1" "$pid"
  wait $runner
  for _ in $(seq 50); do [ -z "$(find "$work" -name '.~save-*')" ] && break; sleep 0.1; done
  [ -z "$(find "$work" -name '.~save-*')" ] || fail "$1 during a save left $(ls -a "$work")"
}

interrupt INT
[ ! -e "$document" ] || fail "Ctrl+C during the first save left a document"
(cd "$work" && wine "$windows_build/plexidune-convert.exe" --office=own talk.ppt >/dev/null 2>&1) ||
  fail "the converter could not save after an interrupted save"
cp "$document" "$work/before"
interrupt INT
cmp -s "$work/before" "$document" || fail "Ctrl+C during a save changed the earlier document"
interrupt KILL
cmp -s "$work/before" "$document" || fail "a kill during a save changed the earlier document"

# A replaced document keeps its attributes (here the hidden mark).
wine cmd /c attrib +h "$dos\\talk.ppt.Plexidune.doc" >/dev/null 2>&1
(cd "$work" && wine "$windows_build/plexidune-convert.exe" --office=own talk.ppt >/dev/null 2>&1) ||
  fail "the converter could not replace a hidden document"
wine cmd /c attrib "$dos\\talk.ppt.Plexidune.doc" | tr -d '\r' | grep -q '^A *H ' ||
  fail "the replaced document lost its attributes: $(wine cmd /c attrib "$dos\\talk.ppt.Plexidune.doc")"
exit $failed
