#!/usr/bin/env bash
# The Debian package as a user gets it: CPack makes it from the build, apt could install it
# (simulated: its dependencies resolve), and its programs run from a throwaway root made
# with dpkg -x, the converter on a real presentation.
#   package_test.sh BUILD_DIR FIXTURE.ppt WINDOW(ON|OFF)
set -euo pipefail
build=$(realpath "$1")
fixture=$(realpath "$2")
window=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

cpack -G DEB -B "$work/out" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; exit 1; }
deb=$work/out/plexidune_2.00_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "FAIL: no $deb: $(ls "$work/out")" >&2; exit 1; }

# The converter has the C++ run-time library linked in; the window, linked with Qt, does not.
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *"libc6 "* ]] || fail "Depends lacks libc6: $depends"
if [ "$window" = ON ]; then
  [[ $depends == *"libstdc++6 "* ]] || fail "Depends lacks libstdc++6: $depends"
  [[ $depends == *libqt6widgets6* ]] || fail "Depends lacks Qt 6 Widgets: $depends"
else
  [[ $depends != *qt6* ]] || fail "a package without the window depends on Qt: $depends"
fi
if command -v apt-get >/dev/null; then
  apt-get install -s "$deb" >"$work/apt.log" 2>&1 || fail "apt cannot install it: $(cat "$work/apt.log")"
fi

root=$work/root
dpkg-deb -x "$deb" "$root"
expected=(usr/bin/plexidune-convert usr/share/man/man1/plexidune-convert.1.gz)
[ "$window" = ON ] && expected+=(usr/bin/plexidune usr/share/man/man1/plexidune.1.gz
                                 usr/share/applications/plexidune.desktop
                                 usr/share/icons/hicolor/48x48/apps/plexidune.png)
for f in "${expected[@]}"; do [ -e "$root/$f" ] || fail "the package lacks /$f"; done
zcat "$root/usr/share/man/man1/plexidune-convert.1.gz" | grep -qF 'files\-from' ||
  fail "the converter's manual page lacks --files-from"

# The converter from the throwaway root, on a presentation in a read-only folder.
[ "$("$root/usr/bin/plexidune-convert" --version)" = "Plexidune 2.00" ] || fail "--version"
mkdir "$work/in"
cp "$fixture" "$work/in/talk.ppt"
chmod a-w "$work/in"
"$root/usr/bin/plexidune-convert" -o "$work/docs" "$work/in/talk.ppt" >"$work/run.log" 2>&1 ||
  fail "the packaged converter failed: $(cat "$work/run.log")"
[ -s "$work/docs/talk.ppt.Plexidune.doc" ] || fail "no document from the packaged converter"
chmod u+w "$work/in"

if [ "$window" = ON ]; then
  desktop=$root/usr/share/applications/plexidune.desktop
  grep -qx 'Exec=plexidune %f' "$desktop" || fail "the desktop entry does not pass the file"
  grep -q '^MimeType=.*application/vnd.ms-powerpoint;' "$desktop" || fail "no PowerPoint MIME type"
  # Every library the window links against is there; started, it waits on its advice.
  ! ldd "$root/usr/bin/plexidune" | grep -q 'not found' || fail "$(ldd "$root/usr/bin/plexidune")"
  status=0
  QT_QPA_PLATFORM=offscreen timeout 3 "$root/usr/bin/plexidune" >/dev/null 2>&1 || status=$?
  [ "$status" -eq 124 ] || fail "the packaged window program stopped with status $status"
fi
[ "$failed" -eq 0 ] && echo "1 passed, 0 failed" || { echo "0 passed, 1 failed"; exit 1; }
