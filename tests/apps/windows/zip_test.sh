#!/usr/bin/env bash
# The zip for Windows holds the programs and the read-me, at its top, and nothing else; each
# program as built, without its debugging information; the read-me in Windows' own form.
#   zip_test.sh ZIP PROGRAM.exe...
set -euo pipefail
zip=$1
shift
listing=$(unzip -Z1 "$zip" | sort)
expected=$( (echo README.txt; for p in "$@"; do basename "$p"; done) | sort)
if [ "$listing" != "$expected" ]; then
  printf 'FAIL: the zip holds\n%s\ninstead of\n%s\n' "$listing" "$expected" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unzip -q "$zip" -d "$work"
# Each as built, only without its debugging information: the same resources.
resources() { wrestool -l "$1" | sed 's/ offset=[^ ]*//'; }
for p in "$@"; do
  zipped=$work/$(basename "$p")
  [ "$(resources "$zipped")" = "$(resources "$p")" ] ||
    { echo "FAIL: $(basename "$p") in the zip has other resources" >&2; exit 1; }
  [ "$(stat -c %s "$zipped")" -le "$(stat -c %s "$p")" ] ||
    { echo "FAIL: $(basename "$p") in the zip is larger than built" >&2; exit 1; }
done
# The read-me as Notepad reads it: a UTF-8 byte-order mark, every line ending in CR LF.
readme=$work/README.txt
[ "$(head -c3 "$readme" | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
  { echo "FAIL: the read-me has no byte-order mark" >&2; exit 1; }
[ "$(grep -c $'\r$' "$readme")" -eq "$(wc -l <"$readme")" ] && [ "$(tail -c2 "$readme" | od -An -tx1 | tr -d ' ')" = 0d0a ] ||
  { echo "FAIL: the read-me's lines do not all end in CR LF" >&2; exit 1; }
echo "the zip holds $# programs and the read-me"
