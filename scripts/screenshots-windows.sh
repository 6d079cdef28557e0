#!/usr/bin/env bash
# The Windows program photographed under Wine, as a person uses it: on a virtual X screen
# with a window manager, in a Wine prefix of its own with a Chinese font mapped behind the
# desktop's fonts, driven from outside with xdotool. The advice message, the window, a
# real drop of a presentation dragged from the file manager pcmanfm onto the path box, the
# bar during the wait and the closing message go to docs/screenshots/windows-*.png, and
# what Wine delivered of the drop is printed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
if [ ! -f build-windows/build.ninja ]; then
  cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DPLEXIDUNE_TESTS=OFF >/dev/null
fi
cmake --build build-windows --target plexidune

out=docs/screenshots
mkdir -p "$out"
work=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir "$work/talks"
cp tests/data/ppt/two-slides.ppt "$work/talks/intro.ppt"
# As the Linux screenshots: the title bar shows the boxes the windows ask for.
sed 's|<titleLayout>[^<]*</titleLayout>|<titleLayout>NLC</titleLayout>|' \
  /etc/xdg/openbox/rc.xml >"$work/openbox.xml"
export LC_ALL=C.UTF-8 WINEPREFIX=$work/prefix
export PLEXIDUNE_SHOTS=$work PLEXIDUNE_EXE=$PWD/build-windows/plexidune.exe
export PLEXIDUNE_WINE_RUN=$PWD/scripts/wine-run.sh PLEXIDUNE_GRAB=$PWD/scripts/x11_screenshot.py
# The prefix first, so that its making is not part of the program's start.
"$PLEXIDUNE_WINE_RUN" "$WINEPREFIX" cmd /c exit >/dev/null 2>&1 || true

xvfb-run -a -s "-screen 0 1024x600x24 -dpi 96" bash -c '
  set -euo pipefail
  openbox --config-file "$0" >/dev/null 2>&1 &
  sleep 1
  find_window() {  # xdotool search arguments; windows that come and go make it fail at times
    local found=""
    for _ in $(seq 1 450); do
      found=$(xdotool search --onlyvisible "$@" 2>/dev/null | head -1) && [ -n "$found" ] && break
      sleep 0.2
    done
    [ -n "$found" ] || { echo "no window $*" >&2; return 1; }
    echo "$found"
  }
  # The window'"'"'s client area on the screen: the window manager'"'"'s frame makes the windows'"'"'
  # own idea of their position unreliable, the pointer'"'"'s is not.
  screen_point() {  # window x y
    xdotool mousemove --sync --window "$1" "$2" "$3"
    eval "$(xdotool getmouselocation --shell)"
    echo "$X $Y"
  }
  shoot() {  # name window-id: the window with the title bar the window manager draws
    local x y
    read -r x y < <(screen_point "$2" 0 0)
    eval "$(xdotool getwindowgeometry --shell "$2")"
    xdotool mousemove 1023 599  # the pointer out of the picture
    local left=$((x > 8 ? x - 8 : 0)) top=$((y > 30 ? y - 30 : 0))
    python3 "$PLEXIDUNE_GRAB" "$PLEXIDUNE_SHOTS/$1.png" $left $top \
      $((x + WIDTH + 8 - left)) $((y + HEIGHT + 8 - top))
  }
  # Wine'"'"'s own account of the drop it receives from X (its XDND channel).
  WINEDEBUG=+xdnd,+clipboard "$PLEXIDUNE_WINE_RUN" "$WINEPREFIX" "$PLEXIDUNE_EXE" >"$PLEXIDUNE_SHOTS/program.log" 2>&1 &
  box=$(find_window --name "^Plexidune\$")
  sleep 1
  shoot advice "$box"
  xdotool windowactivate --sync "$box" key Return
  window=$(find_window --name "幻灯片文字提取程序")
  sleep 1
  shoot window "$window"
  # The file manager beside the window, showing the folder with the presentation.
  pcmanfm --no-desktop "$PLEXIDUNE_SHOTS/talks" >/dev/null 2>&1 &
  files_pid=$!
  files=$(find_window --class pcmanfm)
  xdotool windowmove --sync "$files" 420 160 windowsize --sync "$files" 560 400
  sleep 2
  # Drag the presentation, as a hand does: press on its icon, move in small steps over to
  # the path box, release there.
  read -r to_x to_y < <(screen_point "$window" 92 49)  # the middle of the path box
  read -r from_x from_y < <(screen_point "$files" 207 75)  # the presentation'"'"'s icon
  xdotool mousemove --sync $from_x $from_y
  sleep 0.3
  xdotool mousedown 1
  for step in $(seq 1 30); do
    xdotool mousemove $((from_x + (to_x - from_x) * step / 30)) $((from_y + (to_y - from_y) * step / 30))
    sleep 0.05
  done
  # A few moves over the box, as a hand never holds still: each tells the box where the
  # drag is and gets its answer.
  for dx in 4 -4 2 0; do
    xdotool mousemove $((to_x + dx)) $to_y
    sleep 0.3
  done
  xdotool mouseup 1
  sleep 1.5
  shoot after-drop "$window"
  kill "$files_pid" 2>/dev/null || true
  sleep 0.5
  # Start, pressed with the mouse; the bar half way through the wait; the closing message.
  xdotool mousemove --sync --window "$window" 281 51 click 1
  sleep 4.5
  shoot waiting "$window"
  done_box=$(find_window --name "^Plexidune\$")
  sleep 1
  shoot done "$done_box"
  xdotool windowactivate --sync "$done_box" key Return
  for _ in $(seq 1 50); do
    xdotool search --name "幻灯片文字提取程序" >/dev/null 2>&1 || break
    sleep 0.2
  done
' "$work/openbox.xml"

for shot in advice window after-drop waiting done; do
  [ -f "$work/$shot.png" ] && cp "$work/$shot.png" "$out/windows-$shot.png" && echo "$out/windows-$shot.png"
done
[ -f "$work/talks/intro.ppt.Plexidune.doc" ] && echo "the run wrote intro.ppt.Plexidune.doc"
echo "What Wine delivered of the drop (its XDND channel):"
grep -E "uri_list_to_drop_files|accepted the drop|application found|looking for" "$work/program.log" |
  sed 's/^[0-9a-f]*://' | sort | uniq -c || true
