#!/usr/bin/env bash
# The window program given a file on its command line, as a desktop's "Open with" starts
# it, under Xvfb and driven by keys as a person would: the advice is answered, and then
# Start has the focus exactly when the drop of that file would have been accepted. An
# accepted file is converted by pressing Space (Start) and answering the closing message;
# a refused one leaves Start disabled, so Space does nothing.
#   window_command_line_test.sh PATH/TO/plexidune FIXTURE.ppt
set -euo pipefail

# One program under one X server: runs it on $3 (from the folder $2) and presses Space once
# the window shows; prints "converted" or "refused" by what followed.
if [ "$1" = --session ]; then
  program=$2
  cd "$3"
  "$program" "$4" >/dev/null 2>&1 &
  pid=$!
  w=$(timeout 20 xdotool search --sync --onlyvisible --name '^Plexidune$' | head -1)
  xdotool windowfocus --sync "$w" key Return
  w=$(timeout 20 xdotool search --sync --onlyvisible --name '幻灯片文字提取程序' | head -1)
  sleep 0.5
  xdotool windowfocus --sync "$w" key space
  # A run takes the ten seconds of the wait, then shows its closing message.
  if w=$(timeout 14 xdotool search --sync --onlyvisible --name '^Plexidune$' | head -1); then
    xdotool windowfocus --sync "$w" key Return
    timeout 10 tail --pid="$pid" -f /dev/null
    echo converted
  else
    kill "$pid"
    echo refused
  fi
  wait "$pid" 2>/dev/null || true
  exit 0
fi

program=$(realpath "$1")
fixture=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$fixture" "$work/my talk.PPT"
cp "$fixture" "$work/deck.pptx"
unset QT_QPA_PLATFORM

# Each name under its own X server, both at once.
outcome() { xvfb-run -a -s "-screen 0 1024x600x24" "$0" --session "$program" "$work" "$1"; }
outcome deck.pptx >"$work/refused.out" &
refused=$!
sleep 1  # xvfb-run -a picks a free display; two starting together could pick the same
outcome "my talk.PPT" >"$work/accepted.out"
wait "$refused"

failed=0
expect() {  # what came, what should have
  if [ "$1" != "$2" ]; then
    echo "FAIL: $3" >&2
    failed=1
  fi
}
expect "$(cat "$work/refused.out")" refused "deck.pptx: a refused name must leave Start disabled"
expect "$([ -e "$work/deck.pptx.Plexidune.doc" ] && echo yes)" "" "deck.pptx was converted"
expect "$(cat "$work/accepted.out")" converted "my talk.PPT: the drop must be accepted"
expect "$([ -s "$work/my talk.PPT.Plexidune.doc" ] && echo yes)" yes "no document for my talk.PPT"
[ "$failed" -eq 0 ] && echo "1 passed, 0 failed" || { echo "0 passed, 1 failed"; exit 1; }
