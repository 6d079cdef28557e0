#!/usr/bin/env bash
# Starts the real window program under Xvfb, with a small window manager so the title bar
# shows as on a desktop, and has it photograph itself (the hidden --screenshot-tour) into
# docs/screenshots/: the advice message, the window before and after a drop of the test
# fixture, the bar during the wait and the closing message; once in the default locale, where
# the window speaks Chinese, and once in an English one (the en-*.png files).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target plexidune

out=docs/screenshots
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp tests/data/ppt/two-slides.ppt "$work/intro.ppt"
# Openbox draws its iconify button on every window, even one whose hints (as this
# window's and its message boxes' do) refuse minimizing; it honours the refusal of
# maximizing. The title bar here shows the boxes the windows ask for: icon, caption, close.
sed 's|<titleLayout>[^<]*</titleLayout>|<titleLayout>NLC</titleLayout>|' \
  /etc/xdg/openbox/rc.xml >"$work/openbox.xml"

unset QT_QPA_PLATFORM
# The default locale (C, here with UTF-8), then English: each run's pictures under its prefix.
for language in C.UTF-8:"" en_US.UTF-8:en-; do
  locale=${language%%:*} prefix=${language#*:}
  rm -f "$work"/*.png "$work/intro.ppt.Plexidune.doc"
  export LANG=zh_CN.UTF-8 LC_ALL=$locale
  xvfb-run -a -s "-screen 0 1024x600x24 -dpi 96" bash -c '
    openbox --config-file "$3" >/dev/null 2>&1 &
    sleep 1
    timeout 90 "$0" --screenshot-tour "$1" "$2"
  ' "$PWD/build/plexidune" "$work" "$work/intro.ppt" "$work/openbox.xml"

  for shot in advice window after-drop waiting done; do
    [ -f "$work/$shot.png" ] && cp "$work/$shot.png" "$out/$prefix$shot.png" && echo "$out/$prefix$shot.png"
  done
  [ -f "$work/intro.ppt.Plexidune.doc" ] && echo "the run in $locale wrote intro.ppt.Plexidune.doc"
done
