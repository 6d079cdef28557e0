#!/usr/bin/env bash
# Runs a Windows program of the cross build under Wine, quiet, in the build's own prefix
# (made on first use, once even when several tests start together). The prefix maps a
# Chinese font behind the desktop's own (Tahoma, MS Shell Dlg), so the window's Chinese
# texts are drawn and measured as on a Chinese Windows, not as boxes.
#   scripts/wine-run.sh PREFIX PROGRAM.exe [ARGUMENTS...]
# With PLEXIDUNE_WINE_DPI set when the prefix is made, its screen has that many dots per
# inch (96 otherwise).
set -euo pipefail
prefix=$1
shift
export WINEPREFIX=$prefix WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko: the programs need neither; without this the first start asks to
# download them.
export WINEDLLOVERRIDES="mscoree,mshtml=${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
wine=$(command -v wine64 || true)
[ -n "$wine" ] || wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine)
wineserver=$(command -v wineserver || true)
[ -n "$wineserver" ] || wineserver=/usr/lib/wine/wineserver
ready=$prefix/.plexidune-ready
mkdir -p "$(dirname "$prefix")"
(
  flock 9
  # Whatever starts here lives on; none of it may keep the lock.
  if [ ! -f "$ready" ]; then
    "$wine" wineboot --init </dev/null >/dev/null 2>&1 9>&-
    link='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink'
    for face in Tahoma 'MS Shell Dlg' 'MS Shell Dlg 2'; do
      "$wine" reg add "$link" /v "$face" /t REG_MULTI_SZ \
        /d 'NotoSansCJK-Regular.ttc,Noto Sans CJK SC' /f </dev/null >/dev/null 2>&1 9>&-
    done
    if [ -n "${PLEXIDUNE_WINE_DPI:-}" ]; then
      "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
        /d "$PLEXIDUNE_WINE_DPI" /f </dev/null >/dev/null 2>&1 9>&-
    fi
    # The registry is written out when the prefix's server ends.
    "$wineserver" -w 2>/dev/null 9>&- || true
    touch "$ready"
  fi
  # One server for a whole test run, kept a minute after its last program, with Wine's own
  # processes started from here, away from the program's output: a test's output is
  # complete only when everyone holding it has let go, and these would hold it for seconds.
  # None of them may keep the lock (descriptor 9), or the next start would wait for them.
  if "$wineserver" -p60 </dev/null >/dev/null 2>&1 9>&-; then
    "$wine" cmd.exe /c exit </dev/null >/dev/null 2>&1 9>&- || true
  fi
) 9>"$prefix.lock"
# A program Wine could not start at all fails within a few hundredths of a second, before
# any of it ran (a test program takes a tenth at the least): it is started once more, and
# says so. A program that ran and failed is not.
now() { local t=${EPOCHREALTIME/[.,]/}; echo "${t:0:-3}"; }  # milliseconds
started=$(now)
status=0
"$wine" "$@" || status=$?
if [ "$status" -ne 0 ] && [ $(($(now) - started)) -lt 50 ]; then
  echo "wine-run.sh: $1 ended at once with status $status; starting it once more" >&2
  status=0
  "$wine" "$@" || status=$?
fi
exit "$status"
