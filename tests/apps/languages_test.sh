#!/usr/bin/env bash
# The converter's languages through the real program: English in the C locale (the messages
# byte for byte as they have always been) and in an English one, Chinese in a Chinese one;
# "OK,All Done." in every one of them.
#   languages_test.sh CONVERTER FIXTURE.ppt
set -euo pipefail
converter=$(realpath "$1")
fixture=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

# The locales this test needs; made here where they are missing and the test may (as root).
for locale in zh_CN en_US; do
  if ! locale -a 2>/dev/null | grep -qix "$locale.utf-\?8"; then
    if [ "$(id -u)" -eq 0 ] && command -v localedef >/dev/null; then
      localedef -i "$locale" -f UTF-8 "$locale.UTF-8" || true
    fi
  fi
  if ! locale -a 2>/dev/null | grep -qix "$locale.utf-\?8"; then
    [ "${CI:-}" = true ] && { echo "FAIL: no $locale.UTF-8 locale" >&2; exit 1; }
    echo "SKIP: no $locale.UTF-8 locale (localedef -i $locale -f UTF-8 $locale.UTF-8)"
    exit 77
  fi
done

cp "$fixture" talk.ppt
echo "not a deck" >notes.txt
# Runs the converter in one locale; its output in $locale.out, its errors in $locale.err.
run() {
  local locale=$1
  shift
  env -u LANGUAGE -u LC_MESSAGES LC_ALL="$locale" LANG="$locale" "$converter" "$@" \
    >"$work/$locale.out" 2>"$work/$locale.err" && status=0 || status=$?
}

for locale in C en_US.UTF-8 zh_CN.UTF-8; do
  run "$locale" talk.ppt
  [ "$status" -eq 0 ] || fail "$locale: a plain run ended with $status: $(cat "$locale.err")"
  [ "$(cat "$locale.out")" = "OK,All Done." ] || fail "$locale: the closing message is $(cat "$locale.out")"
done

expected_summary() { grep -Eq "^plexidune-convert: $2\$" "$1" || fail "$1: no summary like '$2': $(cat "$1")"; }
for locale in C en_US.UTF-8 zh_CN.UTF-8; do
  run "$locale" -j1 talk.ppt notes.txt missing.ppt
  [ "$status" -eq 1 ] || fail "$locale: a batch with failures ended with $status"
  grep -qx 'OK,All Done.' "$locale.out" || fail "$locale: the converted deck's line: $(cat "$locale.out")"
done
for locale in C en_US.UTF-8; do
  grep -qxF 'plexidune-convert: notes.txt: not a PowerPoint 97-2003 presentation: neither its name (.ppt, .pps or .pot) nor its content says it is one' \
    "$locale.err" || fail "$locale: the refusal of notes.txt: $(cat "$locale.err")"
  grep -qF 'plexidune-convert: missing.ppt: The presentation could not be read: ' "$locale.err" ||
    fail "$locale: the failure of missing.ppt: $(cat "$locale.err")"
  grep -qF ' No document was written.' "$locale.err" || fail "$locale: $(cat "$locale.err")"
  expected_summary "$locale.err" '1 converted, 2 failed, [0-9]+\.[0-9]{2} s'
done
grep -qxF 'plexidune-convert: notes.txt: 不是 PowerPoint 97-2003 演示文稿：文件名（.ppt、.pps 或 .pot）和内容都不表明它是演示文稿' \
  zh_CN.UTF-8.err || fail "zh_CN: the refusal of notes.txt: $(cat zh_CN.UTF-8.err)"
grep -qF 'plexidune-convert: missing.ppt: 无法读取演示文稿：' zh_CN.UTF-8.err ||
  fail "zh_CN: the failure of missing.ppt: $(cat zh_CN.UTF-8.err)"
grep -qF '未写出文档。' zh_CN.UTF-8.err || fail "zh_CN: $(cat zh_CN.UTF-8.err)"
# Numbers keep the C locale's form in every language.
expected_summary zh_CN.UTF-8.err '已转换 1 个，失败 2 个，[0-9]+\.[0-9]{2} 秒'
# Apart from the time it took, English is English in either locale.
diff <(sed 's/[0-9.]* s$//' C.err) <(sed 's/[0-9.]* s$//' en_US.UTF-8.err) >/dev/null ||
  fail "the C and en_US runs differ: $(diff C.err en_US.UTF-8.err)"

# --help and a usage error.
for locale in C en_US.UTF-8 zh_CN.UTF-8; do
  run "$locale" --help
  [ "$status" -eq 0 ] || fail "$locale: --help ended with $status"
  cp "$locale.out" "$locale.help"
  run "$locale" --jobs=many talk.ppt
  [ "$status" -eq 2 ] || fail "$locale: a usage error ended with $status"
done
for locale in C en_US.UTF-8; do
  head -1 "$locale.help" | grep -qxF 'usage: plexidune-convert [OPTION]... PRESENTATION.ppt|.pps|.pot|FOLDER...' ||
    fail "$locale: --help begins $(head -1 "$locale.help")"
  head -1 "$locale.err" | grep -qxF 'plexidune-convert: --jobs needs a number from 1 to 4096, not "many"' ||
    fail "$locale: the usage error: $(head -1 "$locale.err")"
done
head -1 zh_CN.UTF-8.help | grep -qxF '用法：plexidune-convert [选项]... 演示文稿.ppt|.pps|.pot|文件夹...' ||
  fail "zh_CN: --help begins $(head -1 zh_CN.UTF-8.help)"
head -1 zh_CN.UTF-8.err | grep -qxF 'plexidune-convert: --jobs 需要 1 到 4096 之间的数字，而不是“many”' ||
  fail "zh_CN: the usage error: $(head -1 zh_CN.UTF-8.err)"
# The options themselves are the same words in every language (the completion reads them).
for locale in en_US.UTF-8 zh_CN.UTF-8; do
  diff <(grep -oE -- '--[a-z][a-z-]+' C.help | sort -u) \
    <(grep -oE -- '--[a-z][a-z-]+' "$locale.help" | sort -u) >/dev/null ||
    fail "$locale: --help names other options than in C"
done

# A locale whose language has no catalog (C.UTF-8) speaks as C does.
if locale -a | grep -qix 'C.utf-\?8'; then
  env LC_ALL=C.UTF-8 "$converter" notes.txt 2>"$work/c-utf8.err" || true
  cmp -s <(sed 's/[0-9.]* s$//' c-utf8.err) <(env LC_ALL=C "$converter" notes.txt 2>&1 >/dev/null) ||
    fail "C.UTF-8 differs from C: $(cat c-utf8.err)"
fi
[ "$failed" -eq 0 ] && echo "1 passed, 0 failed" || { echo "0 passed, 1 failed"; exit 1; }
