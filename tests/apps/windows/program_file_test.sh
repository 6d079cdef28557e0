#!/usr/bin/env bash
# plexidune.exe as Windows sees the file, read with icoutils' wrestool and binutils' objdump:
# a GUI program, the window's icon as its own (all eight images), the version resource
# (product and internal name "Plexidune", 2.00, Chinese (PRC)) and the manifest that makes
# it DPI-aware.
#   program_file_test.sh PROGRAM.exe ICON.ico OBJDUMP
set -euo pipefail
exe=$1 ico=$2 objdump=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

headers=$("$objdump" -p "$exe")
grep -Eq "^Subsystem[[:space:]]+00000002" <<<"$headers" || fail "not a GUI program"

resources=$(wrestool -l "$exe")
echo "$resources"
grep -q -- "--type=14 --name='PLEXIDUNE_ICO' --language=2052" <<<"$resources" || fail "no icon group"
grep -q -- "--type=16 --name=1 --language=2052" <<<"$resources" || fail "no Chinese (PRC) version"
grep -q -- "--type=24 --name=1 " <<<"$resources" || fail "no manifest"

# The icon Windows shows for the file is the window's: the same eight images.
wrestool -x -t14 "$exe" >"$work/program.ico"
icotool -l "$ico" | sed 's/--index=[0-9]* //' >"$work/expected"
icotool -l "$work/program.ico" | sed 's/--index=[0-9]* //' >"$work/actual"
[ "$(wc -l <"$work/expected")" -eq 8 ] || fail "the icon file has not eight images"
diff "$work/expected" "$work/actual" || fail "the program's icon differs from the window's"

wrestool -x --raw -t16 "$exe" >"$work/version"
python3 - "$work/version" <<'PY' || fail "version resource"
import struct, sys
data = open(sys.argv[1], "rb").read()
# VS_FIXEDFILEINFO follows its signature; file and product versions are 2.0.0.0.
at = data.find(struct.pack("<I", 0xFEEF04BD))
ms, ls, pms, pls = struct.unpack_from("<4I", data, at + 8)
assert (ms, ls, pms, pls) == (0x00020000, 0, 0x00020000, 0), (hex(ms), hex(ls))
# The strings, each key ahead of its value (a key's word may carry its block's header).
words = [w for w in data.decode("utf-16-le", "replace").split("\0") if w]
def value(key):
    return next(words[i + 1] for i, w in enumerate(words) if w.endswith(key))
assert any(w.endswith("080404b0") for w in words), words  # Chinese (PRC), Unicode strings
assert value("ProductName") == "Plexidune", value("ProductName")
assert value("InternalName") == "Plexidune", value("InternalName")
assert value("ProductVersion") == "2.00" and value("FileVersion") == "2.00"
assert value("Translation") == "\u0804\u04b0", value("Translation")  # 0x0804, code page 1200
PY

wrestool -x --raw -t24 "$exe" >"$work/manifest"
grep -q '<dpiAware[^>]*>true</dpiAware>' "$work/manifest" || fail "not DPI-aware"
grep -q 'Microsoft.Windows.Common-Controls' "$work/manifest" || fail "old common controls"
echo "plexidune.exe: GUI, icon, version and manifest as they should be"
