#!/usr/bin/env bash
# The catalogs in po/ against the sources: each template (.pot) is what po/extract.sh makes
# from the sources now (a message wrapped, changed or removed without `cmake --build build
# --target update-catalogs` fails here), and each catalog translates every message of its
# template, none of them fuzzy, each translation keeping its message's printf conversions.
#   tests/po/catalogs_test.sh SOURCE_DIR
set -euo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
# domain and the language of its catalog
for catalog in plexidune-convert:zh_CN plexidune:en; do
  domain=${catalog%%:*} language=${catalog#*:}
  pot=$source/po/$domain/$domain.pot po=$source/po/$domain/$language.po
  "$source/po/extract.sh" "$domain" "$work/$domain.pot"
  if ! diff -u "$pot" "$work/$domain.pot" >"$work/diff"; then
    echo "po/$domain/$domain.pot is not what the sources give (update-catalogs makes it):"
    cat "$work/diff"
    failed=1
  fi
  # Every message of the template has a translation that is not fuzzy (msgcmp counts neither
  # an empty nor a fuzzy one), and the catalog has no message the template lost.
  if ! msgcmp "$po" "$work/$domain.pot" 2>"$work/msgcmp"; then
    echo "po/$domain/$language.po does not translate every message:"
    cat "$work/msgcmp"
    failed=1
  fi
  obsolete=$(msgattrib --only-obsolete --no-wrap "$po" | grep -c '^#~ msgid' || true)
  if [ "$obsolete" -ne 0 ]; then
    echo "po/$domain/$language.po keeps $obsolete message(s) the sources no longer have"
    failed=1
  fi
  if ! msgfmt --check --output-file=/dev/null "$po" 2>"$work/msgfmt"; then
    echo "po/$domain/$language.po does not compile cleanly:"
    cat "$work/msgfmt"
    failed=1
  fi
  # The same message set both ways: no translation of a message the template lacks.
  extra=$(msgcomm --unique --no-location "$po" "$work/$domain.pot" | grep -c '^msgid "..*"' || true)
  if [ "$extra" -ne 0 ]; then
    echo "po/$domain/$language.po has $extra message(s) its template does not:"
    msgcomm --unique --no-location "$po" "$work/$domain.pot" | grep '^msgid'
    failed=1
  fi
done
exit "$failed"
