#!/usr/bin/env bash
# The bash completion as the shell uses it: options from the converter's own --help, the
# values of --office, and for names only folders and presentations.
#   completion_test.sh PATH/TO/plexidune-convert COMPLETION_FILE
set -euo pipefail
convert=$(realpath "$1")
completion=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/names/sub"
ln -s "$convert" "$work/bin/plexidune-convert"
touch "$work/names/talk.ppt" "$work/names/show.PPS" "$work/names/notes.txt"
export PATH=$work/bin:$PATH
# shellcheck disable=SC1090
source "$completion"

failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }
complete_words() {  # the words typed; the last is the one being completed
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _plexidune_convert
  printf '%s\n' "${COMPREPLY[@]}" | sort
}

[ "$(complete_words plexidune-convert --mark)" = "--markers" ] ||
  fail "--mark: $(complete_words plexidune-convert --mark)"
options=$(complete_words plexidune-convert --)
for o in --recursive --files-from= --output-dir= --office= --all-text --help; do
  grep -qx -- "$o" <<<"$options" || fail "--help's $o is not offered: $options"
done
[ "$(complete_words plexidune-convert --office=i)" = "installed" ] || fail "--office=i"
(cd "$work/names" && [ "$(complete_words plexidune-convert '')" = "$(printf 'show.PPS\nsub\ntalk.ppt')" ]) ||
  fail "names: $(cd "$work/names" && complete_words plexidune-convert '')"
(cd "$work/names" && [ "$(complete_words plexidune-convert -o '')" = "sub" ]) || fail "-o offers files"

if command -v zsh >/dev/null; then
  zsh -n "$(dirname "$completion")/_plexidune-convert" || fail "the zsh completion does not parse"
fi
[ "$failed" -eq 0 ] && echo "1 passed, 0 failed" || { echo "0 passed, 1 failed"; exit 1; }
