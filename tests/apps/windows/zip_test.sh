#!/usr/bin/env bash
# The zip for Windows holds the programs and the read-me, at its top, and nothing else; each
# program as built, without its debugging information.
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
echo "the zip holds $# programs and the read-me"
