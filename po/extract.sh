#!/usr/bin/env bash
# Writes the template of one catalog from the sources: every message wrapped for it, in the
# order of the files and of the messages in them.
#   po/extract.sh plexidune-convert OUT.pot   messages written in English, wrapped in tr()
#   po/extract.sh plexidune OUT.pot           the window's texts, written in Chinese, in windowTr()
set -euo pipefail
cd "$(dirname "$0")/.."
case "$1" in
  plexidune-convert) keyword=tr ;;
  plexidune) keyword=windowTr ;;
  *) echo "usage: $0 plexidune-convert|plexidune OUT.pot" >&2; exit 2 ;;
esac
find apps src \( -name '*.cpp' -o -name '*.h' \) -print | LC_ALL=C sort |
  xgettext --files-from=- --directory=. --output="$2" --language=C++ --from-code=UTF-8 \
    --keyword --keyword="$keyword" --add-comments=TRANSLATORS: --add-location=file \
    --package-name=Plexidune --package-version=2.00 --msgid-bugs-address='the Plexidune issue tracker' \
    --copyright-holder='the Plexidune authors'
# No date in the template: two branches that wrap messages then differ only in the messages,
# and a template made again from unchanged sources is the same file.
sed -i '/^"POT-Creation-Date: /d' "$2"
