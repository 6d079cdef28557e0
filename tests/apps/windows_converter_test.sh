#!/usr/bin/env bash
# The Windows converter under Wine, side by side with the Linux converter on the same files:
# through real COM, with plexidune-office.exe registered as "Word.Application" and
# "Powerpoint.Application" in this build's own Wine prefix (never anyone else's), and with
# Plexidune's own applications in the process. Each case compares the exit status, the
# messages, the --trace conversation and the document's text (read back by catdoc) with
# what the Linux converter gives; paths are compared in their Linux form.
#   windows_converter_test.sh WINE_RUN PREFIX WINDOWS_BUILD LINUX_CONVERTER SOURCE_DIR CORPUS
set -uo pipefail
wine_run=$1
prefix=$2
windows_build=$(realpath "$3")
linux_convert=$4
source_dir=$(realpath "$5")
corpus=$6
if [ ! -x "$linux_convert" ]; then
  echo "SKIP: no Linux converter at $linux_convert to compare with"
  exit 77
fi
linux_convert=$(realpath "$linux_convert")
command -v catdoc >/dev/null || { echo "SKIP: catdoc is not installed"; exit 77; }

wine() { "$wine_run" "$prefix" "$@"; }
work=$(mktemp -d "$windows_build/converter-test.XXXXXX")
word_clsid='{7B760BCD-AAF0-44F8-89F3-E4BA545F71F4}'
powerpoint_clsid='{B6613E72-CF4D-4CFE-9D28-806AF6B02F90}'
classes='HKLM\Software\Classes'

unregister() {
  wine "$windows_build/plexidune-office.exe" /UnregServer /AllUsers >/dev/null 2>&1
  wine reg delete "$classes\\Word.Application" /f >/dev/null 2>&1
  wine reg delete "$classes\\Powerpoint.Application" /f >/dev/null 2>&1
}
# Wine's COM reads the machine's classes only, so the server is registered for all users
# of the prefix; the Office names point at its classes.
register() {
  wine "$windows_build/plexidune-office.exe" /RegServer /AllUsers >/dev/null &&
    wine reg add "$classes\\Word.Application\\CLSID" /ve /d "$word_clsid" /f >/dev/null &&
    wine reg add "$classes\\Powerpoint.Application\\CLSID" /ve /d "$powerpoint_clsid" /f >/dev/null
}
trap 'unregister; rm -rf "$work"' EXIT

failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

# A folder for each side, with the same files. The Windows side sees its folder as Z:\...
lin=$work/lin
win=$work/win
win_dos="Z:$(echo "$win" | tr / '\\')"
win_escaped=$(echo "$win_dos" | sed 's/\\/\\\\/g')  # as the trace quotes it

fill() {
  rm -rf "$1"
  mkdir -p "$1/locked"
  cp "$source_dir/tests/data/ppt/two-slides.ppt" "$1/two-slides.ppt"
  cp "$source_dir/examples/sample.ppt" "$1/sample.ppt"
  cp "$source_dir/tests/data/ppt/two-slides.ppt" "$1/locked/talk.ppt"
  printf 'PK\003\004 not really a presentation' >"$1/renamed.ppt"
  [ -f "$corpus/Password_Protected-hello.ppt" ] &&
    cp "$corpus/Password_Protected-hello.ppt" "$1/protected.ppt"
  chmod a-w "$1/locked"
}

# Windows text in the Linux form: no carriage returns before line ends, the folder's path
# as the Linux side spells it (in a trace each backslash is doubled). The batch's summary
# says how long it took, which is no one's to compare.
elapsed='s/(converted, \d+ failed), [\d.]+ s$/$1/'
normalise_windows() {
  DOS=$win_dos ESCAPED=$win_escaped perl -pe \
    's/\r$//; s/\Q$ENV{ESCAPED}\E\\\\/DIR\//g; s/\Q$ENV{DOS}\E\\/DIR\//g; '"$elapsed" "$1"
}
normalise_linux() { LIN=$lin perl -pe 's/\Q$ENV{LIN}\E\//DIR\//g; '"$elapsed" "$1"; }

# The script run time's own object names its class after its interface; the rest of the
# conversation must be the same.
without_fso_class() { grep -v '^create Scripting.FileSystemObject' || true; }

# The installed PowerPoint is not handed the converter's passwords (Microsoft's asks for one
# itself), so its refusal of a protected deck does not say how the converter takes one.
without_password_hint() {
  if [ "$1" = installed ]; then
    perl -pe 's/; give its password in a file with .*? PLEXIDUNE_PASSWORD\./\./'
  else
    cat
  fi
}

# compare NAME OFFICE ARGUMENTS...: the two converters on the same arguments, in their folders.
compare() {
  local name=$1 office=$2
  shift 2
  fill "$lin"
  fill "$win"
  local ls=0 ws=0
  (cd "$lin" && "$linux_convert" "$@" >"$work/lin.out" 2>"$work/lin.err") || ls=$?
  (cd "$win" && wine "$windows_build/plexidune-convert.exe" --office="$office" "$@" \
    >"$work/win.out" 2>"$work/win.err") || ws=$?
  chmod -R u+w "$lin" "$win"
  [ "$ls" -eq "$ws" ] || fail "$name: status $ws under Wine, $ls on Linux: $(cat "$work/win.err")"
  local expected_use="Using Plexidune's own Word and PowerPoint."
  [ "$office" = installed ] && expected_use="Using the installed Word and PowerPoint."
  [ "$(head -n1 "$work/win.out" | tr -d '\r')" = "$expected_use" ] ||
    fail "$name: the first line is not \"$expected_use\": $(head -n1 "$work/win.out")"
  diff <(normalise_linux "$work/lin.out") <(normalise_windows "$work/win.out" | tail -n +2) \
    >"$work/diff" || fail "$name: standard output differs: $(cat "$work/diff")"
  diff <(normalise_linux "$work/lin.err" | without_fso_class | without_password_hint "$office") \
    <(normalise_windows "$work/win.err" | without_fso_class) >"$work/diff" ||
    fail "$name: standard error differs: $(head -40 "$work/diff")"
  for doc in "$lin"/*.Plexidune.doc; do
    [ -e "$doc" ] || continue
    local base
    base=$(basename "$doc")
    if [ ! -f "$win/$base" ]; then
      fail "$name: no $base under Wine"
    elif ! cmp -s <(catdoc -d utf-8 "$doc") <(catdoc -d utf-8 "$win/$base"); then
      fail "$name: the text of $base differs"
    fi
  done
  for doc in "$win"/*.Plexidune.doc; do
    [ -e "$doc" ] || continue
    [ -f "$lin/$(basename "$doc")" ] || fail "$name: $(basename "$doc") only under Wine"
  done
  # Text, HTML and Markdown are the same bytes on both sides, but for the time HTML says
  # the document was made.
  for doc in "$lin"/*.Plexidune.txt "$lin"/*.Plexidune.html "$lin"/*.Plexidune.md; do
    [ -e "$doc" ] || continue
    local base
    base=$(basename "$doc")
    if [ ! -f "$win/$base" ]; then
      fail "$name: no $base under Wine"
    elif ! cmp -s <(sed 's/content="[0-9T:-]*Z"//' "$doc") \
        <(sed 's/content="[0-9T:-]*Z"//' "$win/$base"); then
      fail "$name: $base differs"
    fi
  done
  # The server ends with its last object.
  for _ in 1 2 3 4 5 6 7 8 9 10; do
      server_running || break
    sleep 0.5
  done
  ! server_running || fail "$name: plexidune-office.exe is still running"
}

# This build's server, as Wine names its process.
server_dos="Z:$(echo "$windows_build" | tr / '\\')\\plexidune-office.exe"
server_running() { pgrep -f "$(printf '%s' "$server_dos" | sed 's/[\\.]/\\&/g')" >/dev/null; }

bad_input() {
  local office=$1
  compare "missing file ($office)" "$office" missing.ppt
  compare "zip renamed .ppt ($office)" "$office" renamed.ppt
  [ -f "$corpus/Password_Protected-hello.ppt" ] &&
    compare "password-protected ($office)" "$office" protected.ppt
  # Write permission means nothing to root, on Linux as under Wine.
  [ "$(id -u)" -ne 0 ] && compare "unwritable folder ($office)" "$office" locked/talk.ppt
}

unregister

# Nothing registered: the installed applications cannot be had, auto falls back.
fill "$win"
status=0
(cd "$win" && wine "$windows_build/plexidune-convert.exe" --office=installed two-slides.ppt \
  >"$work/win.out" 2>"$work/win.err") || status=$?
[ "$status" -eq 1 ] || fail "--office=installed with nothing registered: status $status"
grep -q "Word and PowerPoint are not installed" "$work/win.err" ||
  fail "--office=installed with nothing registered says: $(cat "$work/win.err")"
[ ! -e "$win/two-slides.ppt.Plexidune.doc" ] || fail "--office=installed made a document"
compare "auto, nothing registered" auto --trace two-slides.ppt

compare "own, the fixture" own --trace two-slides.ppt
compare "own, the sample with markers" own --markers sample.ppt
compare "own, the sample as Markdown" own --to md sample.ppt
bad_input own

register || fail "plexidune-office.exe could not be registered"
compare "installed, the fixture" installed --trace two-slides.ppt
compare "installed, the sample with markers" installed --markers --trace sample.ppt
compare "installed, both at once" installed two-slides.ppt sample.ppt
# The FileFormat and Encoding travel through COM to the installed Word.
compare "installed, text" installed --trace --to txt sample.ppt
compare "installed, HTML" installed --to html two-slides.ppt sample.ppt
# Markdown is no format of Microsoft Word's.
fill "$win"
status=0
(cd "$win" && wine "$windows_build/plexidune-convert.exe" --office=installed --to md \
  two-slides.ppt >"$work/win.out" 2>"$work/win.err") || status=$?
[ "$status" -eq 2 ] || fail "--office=installed --to md: status $status"
grep -q "Microsoft Word does not save Markdown" "$work/win.err" ||
  fail "--office=installed --to md says: $(cat "$work/win.err")"
bad_input installed
exit $failed
