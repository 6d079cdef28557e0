#!/usr/bin/env bash
# The Windows converter as a Windows user runs it, under Wine, with plexidune-office.exe
# registered as "Word.Application" and "Powerpoint.Application" in this build's own prefix:
# two batches at once, each document checked against its own deck's text (as the Linux
# converter writes it); the turn at the installed applications, waited for, timed out and
# taken over from a holder that died; lists as Windows programs write them; an output
# folder with the installed Word.
#   windows_batches_test.sh WINE_RUN PREFIX WINDOWS_BUILD LINUX_CONVERTER CORPUS HOLDER.exe
set -uo pipefail
wine_run=$1
prefix=$2
windows_build=$(realpath "$3")
linux_convert=$4
corpus=$5
holder=$6
if [ ! -x "$linux_convert" ]; then
  echo "SKIP: no Linux converter at $linux_convert to compare with"
  exit 77
fi
command -v catdoc >/dev/null || { echo "SKIP: catdoc is not installed"; exit 77; }
[ -d "$corpus" ] || { echo "SKIP: no corpus at $corpus"; exit 77; }
linux_convert=$(realpath "$linux_convert")

wine() { "$wine_run" "$prefix" "$@"; }
convert() { wine "$windows_build/plexidune-convert.exe" "$@"; }
work=$(mktemp -d "$windows_build/batches-test.XXXXXX")
word_clsid='{7B760BCD-AAF0-44F8-89F3-E4BA545F71F4}'
powerpoint_clsid='{B6613E72-CF4D-4CFE-9D28-806AF6B02F90}'
classes='HKLM\Software\Classes'
unregister() {
  wine "$windows_build/plexidune-office.exe" /UnregServer /AllUsers >/dev/null 2>&1
  wine reg delete "$classes\\Word.Application" /f >/dev/null 2>&1
  wine reg delete "$classes\\Powerpoint.Application" /f >/dev/null 2>&1
}
trap 'unregister; rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

wine "$windows_build/plexidune-office.exe" /RegServer /AllUsers >/dev/null &&
  wine reg add "$classes\\Word.Application\\CLSID" /ve /d "$word_clsid" /f >/dev/null &&
  wine reg add "$classes\\Powerpoint.Application\\CLSID" /ve /d "$powerpoint_clsid" /f >/dev/null ||
  { echo "FAIL: plexidune-office.exe could not be registered" >&2; exit 1; }

# Decks whose texts all differ, two of them with tables (which travel through the clipboard).
first=(table_test.ppt Single_Coloured_Page.ppt with_textbox.ppt text_shapes.ppt 42474-1.ppt
  bug-41015.ppt next_test_ppt_file.ppt)
second=(bug57820-initTableNullRefrenceException.ppt Single_Coloured_Page_With_Fonts_and_Alignments.ppt
  empty_textbox.ppt 45537_Header.ppt basic_test_ppt_file.ppt bug55030.ppt slide_master.ppt
  bullets.ppt)
mkdir -p "$work/ref" "$work/a" "$work/b"
for deck in "${first[@]}"; do cp "$corpus/$deck" "$work/a/"; done
for deck in "${second[@]}"; do cp "$corpus/$deck" "$work/b/"; done
cp "$work"/a/*.ppt "$work"/b/*.ppt "$work/ref/"
(cd "$work/ref" && "$linux_convert" -q -- *.ppt) || fail "the Linux converter failed on the decks"
for doc in "$work"/ref/*.doc; do catdoc -d utf-8 "$doc" >"$doc.txt"; done

# check FOLDER DECK...: each deck's document holds that deck's text and nothing else.
check() {
  local folder=$1 deck
  shift
  for deck in "$@"; do
    if [ ! -f "$folder/$deck.Plexidune.doc" ]; then
      fail "no document for $folder/$deck"
    elif ! cmp -s <(catdoc -d utf-8 "$folder/$deck.Plexidune.doc") \
      "$work/ref/$deck.Plexidune.doc.txt"; then
      fail "the document of $folder/$deck does not hold its own deck's text"
    fi
  done
}

# Two batches at once: each run has the applications to itself, and takes turns with the
# other's.
(cd "$work/a" && convert --office=installed -- "${first[@]}" >"$work/a.out" 2>"$work/a.err") &
one=$!
sleep 1
(cd "$work/b" && convert --office=installed -- "${second[@]}" >"$work/b.out" 2>"$work/b.err") &
two=$!
wait $one || fail "the first of two batches at once failed: $(cat "$work/a.err")"
wait $two || fail "the second of two batches at once failed: $(cat "$work/b.err")"
check "$work/a" "${first[@]}"
check "$work/b" "${second[@]}"
for batch in a b; do
  n=$(grep -c 'OK,All Done' "$work/$batch.out")
  [ "$n" -eq "$(ls "$work/$batch"/*.ppt | wc -l)" ] || fail "batch $batch reported $n decks converted"
done

# The turn held by another converter: the run says it waits; with a short bound it fails
# with the reason and writes nothing; once the holder has died without letting go, the turn
# is taken over.
mkdir -p "$work/turn"
cp "$corpus/with_textbox.ppt" "$work/turn/talk.ppt"
wine "$holder" 8 >"$work/holder.out" 2>&1 &
holding=$!
for _ in $(seq 100); do grep -q held "$work/holder.out" 2>/dev/null && break; sleep 0.2; done
grep -q held "$work/holder.out" || fail "the stand-in could not take the turn"
status=0
(cd "$work/turn" && PLEXIDUNE_OFFICE_WAIT=1 WINEDEBUG=-all convert --office=installed talk.ppt \
  >"$work/turn.out" 2>"$work/turn.err") || status=$?
[ "$status" -eq 1 ] || fail "a run that could not have its turn: status $status"
grep -q '^plexidune-convert: Waiting for another conversion using PowerPoint\.\.\.' "$work/turn.err" ||
  fail "a run that waits does not say so: $(cat "$work/turn.err")"
grep -q 'talk.ppt: PowerPoint was still in use by another conversion after 1 s of waiting. No document was written.' \
  "$work/turn.err" || fail "a run whose wait ran out says: $(cat "$work/turn.err")"
[ ! -e "$work/turn/talk.ppt.Plexidune.doc" ] || fail "a run without its turn wrote a document"
status=0
(cd "$work/turn" && convert --office=installed talk.ppt >"$work/turn.out" 2>"$work/turn.err") ||
  status=$?
[ "$status" -eq 0 ] || fail "the turn of a holder that died was not taken over: $(cat "$work/turn.err")"
grep -q 'Waiting for another conversion' "$work/turn.err" ||
  fail "the run did not wait for the holder: $(cat "$work/turn.err")"
cmp -s <(catdoc -d utf-8 "$work/turn/talk.ppt.Plexidune.doc") \
  "$work/ref/with_textbox.ppt.Plexidune.doc.txt" || fail "the run after the holder wrote the wrong text"
wait $holding

# An output folder with the installed Word: the documents go there, the layout kept.
mkdir -p "$work/tree/sub"
cp "$corpus/with_textbox.ppt" "$work/tree/sub/"
cp "$corpus/table_test.ppt" "$work/tree/"
status=0
(cd "$work" && convert --office=installed -r -o out tree >"$work/o.out" 2>"$work/o.err") || status=$?
[ "$status" -eq 0 ] || fail "-o with the installed Word: status $status: $(cat "$work/o.err")"
check "$work/out/sub" with_textbox.ppt
check "$work/out" table_test.ppt
[ -z "$(find "$work/tree" -name '*.doc')" ] || fail "-o with the installed Word wrote beside the decks"

# Lists as Windows writes them: UTF-8 with a byte-order mark and CR LF, UTF-8 without one,
# the system's code page (as `dir /s /b > list.txt` writes it: this prefix's is 1252, where
# "é" is the byte E9), UTF-16 with its mark; a name that cannot be read fails by its line.
acp=$(wine reg query 'HKLM\System\CurrentControlSet\Control\Nls\CodePage' /v ACP 2>/dev/null |
  tr -d '\r' | awk '$1 == "ACP" { print $3 }')
mkdir -p "$work/lists"
for deck in plain.ppt 'café.ppt' '汉字.ppt' 'with space.ppt'; do
  cp "$corpus/with_textbox.ppt" "$work/lists/$deck"
done
printf '\xef\xbb\xbfplain.ppt\r\n\r\n\xe6\xb1\x89\xe5\xad\x97.ppt\r\n' >"$work/lists/bom.list"
printf 'caf\xc3\xa9.ppt\r\nwith space.ppt\r\n' >"$work/lists/utf8.list"
printf 'caf\xe9.ppt\r\nplain.ppt\r\n' >"$work/lists/ansi.list"
printf '\xff\xfe\x49\x6c\x57\x5b.\0p\0p\0t\0\r\0\n\0' >"$work/lists/utf16.list"
printf '\xef\xbb\xbfplain.ppt\r\nbad\xff.ppt\r\n' >"$work/lists/bad.list"
# run_list LIST STATUS DECK...: the list's decks converted, each once, and nothing else.
run_list() {
  local list=$1 expected=$2 deck status=0
  shift 2
  rm -f "$work"/lists/*.doc
  (cd "$work/lists" && convert --office=own --files-from "$list" >"$work/list.out" \
    2>"$work/list.err") || status=$?
  [ "$status" -eq "$expected" ] || fail "$list: status $status: $(cat "$work/list.err")"
  for deck in "$@"; do
    [ -f "$work/lists/$deck.Plexidune.doc" ] || fail "$list: no document for $deck"
  done
  local made
  made=$(find "$work/lists" -name '*.doc' | wc -l)
  [ "$made" -eq $# ] || fail "$list: $made documents for $# decks: $(ls "$work/lists")"
  grep -q 'All Done' "$work/list.out" || [ $# -eq 0 ] || fail "$list: $(cat "$work/list.out")"
}
run_list bom.list 0 plain.ppt '汉字.ppt'
run_list utf8.list 0 'café.ppt' 'with space.ppt'
if [ "$acp" = 1252 ]; then
  run_list ansi.list 0 'café.ppt' plain.ppt
else
  echo "the prefix's code page is $acp, not 1252: the code-page list is not tried"
fi
run_list utf16.list 0 '汉字.ppt'
run_list bad.list 1 plain.ppt
tr -d '\r' <"$work/list.err" | grep -q "^plexidune-convert: bad.list, line 2: the name is not UTF-8, which the list's byte-order mark says it is. No document was written.$" || fail "an unreadable name in a list is reported as: $(cat "$work/list.err")"

# A word processor that cannot be started says why, in the system's words.
bogus='{0D1E4C7A-5B2F-4E61-8C3D-9A7B6E5F4D3C}'
wine reg add "$classes\\CLSID\\$bogus\\LocalServer32" /ve /d 'C:\no\such\server.exe' /f >/dev/null
wine reg add "$classes\\Word.Application\\CLSID" /ve /d "$bogus" /f >/dev/null
status=0
(cd "$work/turn" && convert --office=installed talk.ppt >"$work/start.out" 2>"$work/start.err") ||
  status=$?
wine reg delete "$classes\\CLSID\\$bogus" /f >/dev/null 2>&1
[ "$status" -eq 1 ] || fail "a word processor that cannot be started: status $status"
grep -q "talk.ppt: The document was not saved: the word processor could not be started (ActiveX component can't create object: .*error 0x8[0-9A-F]\{7\})\." \
  "$work/start.err" || fail "a word processor that cannot be started is reported as: $(cat "$work/start.err")"

exit $failed
