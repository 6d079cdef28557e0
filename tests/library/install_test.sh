#!/usr/bin/env bash
# libplexidune as an outside project gets it: `cmake --install` of the dev component under a
# prefix of the test's own, the example program configured and built against it with
# find_package and, apart, with pkg-config alone, and run on the sample deck: it prints the
# slides' text and writes the converter's own document.
#   install_test.sh BUILD_DIR SOURCE_DIR CXX
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
cxx=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }
began=$(date +%s)

# Two documents the same but for the moment each was saved (since the test began): as a
# FILETIME and as Word's packed minutes, the only bytes two saves of one deck write apart.
same_document() {
  python3 - "$1" "$2" "$began" <<'PY'
import sys, time
a, b = (open(f, 'rb').read() for f in sys.argv[1:3])
began, now = int(sys.argv[3]) - 10, time.time() + 10
def filetime(x): return (x - 116444736000000000) / 1e7
def moment(data, i, width):
    v = int.from_bytes(data[i:i + width], 'little')
    if width == 8: return began <= filetime(v) <= now
    for t in range(began - began % 60, int(now) + 60, 60):
        for tm in (time.localtime(t), time.gmtime(t)):
            packed = (tm.tm_min | tm.tm_hour << 6 | tm.tm_mday << 11 | tm.tm_mon << 16 |
                      (tm.tm_year - 1900) << 20)
            if v & 0x1FFFFFFF == packed: return True
    return False
def explained(i):
    return any(0 <= j and j + w <= len(a) and moment(a, j, w) and moment(b, j, w)
               for w in (8, 4) for j in range(i - w + 1, i + 1))
sys.exit(0 if len(a) == len(b) and all(explained(i) for i in range(len(a)) if a[i] != b[i]) else 1)
PY
}

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" --component dev >"$work/install.log" ||
  { cat "$work/install.log" >&2; exit 1; }
for f in include/plexidune/plexidune.h; do
  [ -f "$prefix/$f" ] || fail "the install lacks $f"
done
archive=$(find "$prefix" -name libplexidune.a)
pc=$(find "$prefix" -name plexidune.pc)
[ -n "$archive" ] && [ -n "$pc" ] || { echo "FAIL: no archive or pkg-config file: $(find "$prefix")" >&2; exit 1; }
# Nothing of the build's own folders in what is installed.
grep -rlF "$build" "$prefix" --include='*.cmake' --include='*.pc' && fail "the install names the build folder"
# One archive of ours and nothing else to link.
ls "$(dirname "$archive")"/*.a | grep -qv libplexidune.a && fail "more than one archive installed"

# Built with CMake's package, from a copy of the example outside the source tree.
cp -r "$source/examples/library" "$work/example"
cmake -S "$work/example" -B "$work/cmake-build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_PREFIX_PATH="$prefix" >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log" >&2; exit 1; }
cmake --build "$work/cmake-build" >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; exit 1; }
# A major version it is not is refused.
sed 's/find_package(Plexidune 2.0 REQUIRED)/find_package(Plexidune 3 REQUIRED)/' \
  "$work/example/CMakeLists.txt" >"$work/CMakeLists.3" && mkdir "$work/v3" &&
  cp "$work/CMakeLists.3" "$work/v3/CMakeLists.txt" && cp "$work/example/main.cpp" "$work/v3/"
cmake -S "$work/v3" -B "$work/v3-build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null 2>&1 &&
  fail "find_package(Plexidune 3) accepted version 2"

# Built with pkg-config alone, as C++17: the header asks no more of its includer.
flags=$(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --cflags --libs plexidune)
[ "$(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --modversion plexidune)" = 2.00 ] ||
  fail "pkg-config's version"
# shellcheck disable=SC2086
"$cxx" -std=c++17 -Wall -Wextra -Werror -o "$work/pkg-config-example" "$work/example/main.cpp" $flags ||
  fail "the example does not build with pkg-config's flags: $flags"

deck=$work/in/sample.ppt
mkdir "$work/in"
cp "$source/examples/sample.ppt" "$deck"
"$build/plexidune-convert" -q -o "$work/converter" "$deck" || fail "the converter failed"
expected=$work/converter/sample.ppt.Plexidune.doc
for program in "$work/cmake-build/plexidune-example" "$work/pkg-config-example"; do
  for memory in "" --memory; do
    [ -x "$program" ] || continue
    out=$work/out$memory.doc
    rm -f "$out"
    # shellcheck disable=SC2086
    "$program" $memory "$deck" "$out" >"$work/stdout" 2>"$work/stderr" ||
      { fail "$program $memory: $(cat "$work/stderr")"; continue; }
    grep -qx 'libplexidune 2.00' "$work/stdout" || fail "$program: no version line"
    grep -qx 'slide 2' "$work/stdout" || fail "$program: no second slide"
    grep -qx '  text: English text on the first slide.' "$work/stdout" ||
      grep -q 'English text on the first slide.' "$work/stdout" || fail "$program: no slide text"
    grep -qx '  cell 2,1: Alpha' "$work/stdout" || fail "$program: no table cell: $(cat "$work/stdout")"
    grep -q '^  notes: Speaker notes: ' "$work/stdout" || fail "$program: no notes"
    grep -qx "OK,All Done.: 2 slides, $(stat -c %s "$expected") bytes in $out" "$work/stdout" ||
      fail "$program $memory: last line: $(tail -1 "$work/stdout")"
    same_document "$out" "$expected" || fail "$program $memory: its document is not the converter's"
  done
done
# The deck itself is untouched and nothing was left beside it.
cmp -s "$deck" "$source/examples/sample.ppt" || fail "the deck was changed"
[ "$(ls "$work/in")" = sample.ppt ] || fail "files left beside the deck: $(ls "$work/in")"
[ "$failed" -eq 0 ] && echo "1 passed, 0 failed" || { echo "0 passed, 1 failed"; exit 1; }
