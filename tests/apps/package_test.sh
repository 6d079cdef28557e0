#!/usr/bin/env bash
# The Debian packages as a user gets them: CPack makes them from the build (the same bytes
# twice), lintian finds nothing to say, apt could install them (simulated: their
# dependencies resolve), and their programs run from a throwaway root made with dpkg -x, the
# converter on a real presentation.
#   package_test.sh BUILD_DIR FIXTURE.ppt WINDOW(ON|OFF)
set -euo pipefail
build=$(realpath "$1")
fixture=$(realpath "$2")
window=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

# Made twice with one SOURCE_DATE_EPOCH: the same bytes both times.
export SOURCE_DATE_EPOCH=1766338633
for out in out again; do
  cpack -G DEB -B "$work/$out" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; exit 1; }
done
arch=$(dpkg --print-architecture)
convert_deb=$work/out/plexidune-convert_2.00_$arch.deb
window_deb=$work/out/plexidune_2.00_$arch.deb
dev_deb=$work/out/libplexidune-dev_2.00_$arch.deb
debs=("$convert_deb" "$dev_deb")
[ "$window" = ON ] && debs+=("$window_deb")
for deb in "${debs[@]}"; do
  [ -f "$deb" ] || { echo "FAIL: no $deb: $(ls "$work/out")" >&2; exit 1; }
  cmp -s "$deb" "$work/again/$(basename "$deb")" || fail "$(basename "$deb") differs between two makings"
  TZ=UTC dpkg-deb -c "$deb" | awk '{print $4, $5}' | grep -qv '^2025-12-21 17:37$' &&
    fail "$(basename "$deb") holds times other than SOURCE_DATE_EPOCH's: $(dpkg-deb -c "$deb" | head -3)"
done
[ "$window" = ON ] || [ ! -f "$window_deb" ] || fail "a build without the window made its package"

# The converter's package needs the C library and the zip and XML libraries of its formats:
# no Qt, no X, no C++ run time (linked in).
depends=$(dpkg-deb -f "$convert_deb" Depends)
[[ $depends == *"libc6 "* ]] || fail "plexidune-convert does not depend on libc6: $depends"
for unwanted in qt6 libx11 libgl libstdc++; do
  [[ $depends != *$unwanted* ]] || fail "plexidune-convert depends on $unwanted: $depends"
done
if [ "$window" = ON ]; then
  depends=$(dpkg-deb -f "$window_deb" Depends)
  [[ $depends == *"plexidune-convert (= 2.00)"* ]] || fail "plexidune does not depend on plexidune-convert: $depends"
  [[ $depends == *libqt6widgets6* ]] || fail "plexidune does not depend on Qt 6 Widgets: $depends"
  [[ $(dpkg-deb -f "$window_deb" Recommends) == *fonts-noto-cjk* ]] || fail "plexidune recommends no CJK font"
fi
# The library's package is for developers and holds no program.
[ "$(dpkg-deb -f "$dev_deb" Section)" = libdevel ] || fail "libplexidune-dev is not in libdevel"
dpkg-deb -c "$dev_deb" | grep -q '/bin/' && fail "libplexidune-dev holds a program"
if command -v lintian >/dev/null; then
  lintian --pedantic -I --tag-display-limit 0 "${debs[@]}" >"$work/lintian.log" 2>&1 || true
  grep -E '^[EWIP]: ' "$work/lintian.log" && fail "lintian has something to say (above)"
elif [ "${CI:-}" = true ]; then
  fail "lintian is not installed"
fi
if command -v apt-get >/dev/null; then
  apt-get install -s "${debs[@]}" >"$work/apt.log" 2>&1 || fail "apt cannot install them: $(cat "$work/apt.log")"
fi

root=$work/root
for deb in "${debs[@]}"; do dpkg-deb -x "$deb" "$root"; done
expected=(usr/bin/plexidune-convert usr/share/man/man1/plexidune-convert.1.gz
          usr/share/doc/plexidune-convert/copyright usr/share/doc/plexidune-convert/changelog.gz
          usr/share/bash-completion/completions/plexidune-convert
          usr/share/zsh/vendor-completions/_plexidune-convert
          usr/share/locale/zh_CN/LC_MESSAGES/plexidune-convert.mo)
[ "$window" = ON ] && expected+=(usr/bin/plexidune usr/share/man/man1/plexidune.1.gz
                                 usr/share/applications/plexidune.desktop
                                 usr/share/metainfo/org.example.plexidune.metainfo.xml
                                 usr/share/icons/hicolor/48x48/apps/plexidune.png
                                 usr/share/icons/hicolor/scalable/apps/plexidune.svg
                                 usr/share/doc/plexidune/copyright
                                 usr/share/locale/en/LC_MESSAGES/plexidune.mo)
multiarch=usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)
expected+=(usr/include/plexidune/plexidune.h "$multiarch/libplexidune.a"
           "$multiarch/pkgconfig/plexidune.pc" "$multiarch/cmake/Plexidune/PlexiduneConfig.cmake"
           "$multiarch/cmake/Plexidune/PlexiduneConfigVersion.cmake"
           usr/share/doc/libplexidune-dev/copyright usr/share/doc/libplexidune-dev/changelog.gz)
for f in "${expected[@]}"; do [ -e "$root/$f" ] || fail "the package lacks /$f"; done
# Its archive keeps the interface's symbols (CPack strips programs, never an archive's
# symbols), and its pkg-config file points into the package's own folders.
nm -C "$root/$multiarch/libplexidune.a" >"$work/symbols" 2>/dev/null || true
grep -q ' T plexidune::v2::Deck::open(' "$work/symbols" ||
  fail "libplexidune.a lacks plexidune::Deck::open"
[ "$(PKG_CONFIG_PATH=$root/$multiarch/pkgconfig pkg-config --variable=includedir plexidune)" -ef \
  "$root/usr/include" ] || fail "plexidune.pc does not point at the package's headers"
# Each catalog in the package of the program that speaks it.
[[ $(dpkg-deb -c "$convert_deb") == *" ./usr/share/locale/zh_CN/LC_MESSAGES/plexidune-convert.mo"* ]] ||
  fail "the converter's Chinese catalog is not in its package"
if [ "$window" = ON ]; then
  listing=$(dpkg-deb -c "$window_deb")
  [[ $listing == *" ./usr/share/locale/en/LC_MESSAGES/plexidune.mo"* ]] ||
    fail "the window's English catalog is not in its package"
  [[ $listing != *plexidune-convert.mo* ]] || fail "the window's package holds the converter's catalog"
fi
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
# The installed converter finds its catalog beside itself (../share/locale) in a Chinese locale.
if locale -a 2>/dev/null | grep -qix 'zh_CN.utf-\?8'; then
  echo "some notes" >"$work/in/notes.txt"
  chinese=$(LC_ALL=zh_CN.UTF-8 "$root/usr/bin/plexidune-convert" "$work/in/notes.txt" 2>&1 || true)
  [[ $chinese == *"不是 PowerPoint 97-2003 演示文稿"* ]] ||
    fail "the packaged converter does not speak Chinese in zh_CN: $chinese"
fi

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
