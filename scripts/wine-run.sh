#!/usr/bin/env bash
# Runs a Windows program of the cross build under Wine, headless and quiet, in the build's
# own prefix (made on first use, once even when several tests start together).
#   scripts/wine-run.sh PREFIX PROGRAM.exe [ARGUMENTS...]
set -euo pipefail
prefix=$1
shift
export WINEPREFIX=$prefix WINEDEBUG=-all
# No Mono or Gecko: the programs are console programs and need neither; without this the
# first start asks to download them.
export WINEDLLOVERRIDES="mscoree,mshtml=${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
wine=$(command -v wine64 || true)
[ -n "$wine" ] || wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine)
wineserver=$(command -v wineserver || true)
[ -n "$wineserver" ] || wineserver=/usr/lib/wine/wineserver

mkdir -p "$(dirname "$prefix")"
(
  flock 9
  # Whatever starts here lives on; none of it may keep the lock.
  [ -f "$prefix/system.reg" ] || "$wine" wineboot --init </dev/null >/dev/null 2>&1 9>&-
  # One server for a whole test run, kept a minute after its last program, with Wine's own
  # processes started from here, away from the program's output: a test's output is
  # complete only when everyone holding it has let go, and these would hold it for seconds.
  if "$wineserver" -p60 </dev/null >/dev/null 2>&1 9>&-; then
    "$wine" cmd.exe /c exit </dev/null >/dev/null 2>&1 9>&- || true
  fi
) 9>"$prefix.lock"
exec "$wine" "$@"
