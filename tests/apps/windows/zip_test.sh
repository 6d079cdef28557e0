#!/usr/bin/env bash
# The zip for Windows holds the programs and the read-me, at its top, and nothing else; each
# program as built.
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
for p in "$@"; do
  cmp "$p" "$work/$(basename "$p")" || { echo "FAIL: $(basename "$p") is not the one built" >&2; exit 1; }
done
echo "the zip holds $# programs and the read-me"
