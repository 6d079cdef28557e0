#!/usr/bin/env bash
# Cross-builds the Windows programs into build-windows/ with mingw-w64, and with `test` runs
# their tests under Wine (in a Wine prefix of the build's own, on a virtual X screen).
#   scripts/windows.sh          build plexidune-convert.exe and the rest
#   scripts/windows.sh test     build with the tests, and run them
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-build}
case "$mode" in
  build) scripts/deps.sh windows; tests=OFF ;;
  test) tests=ON ;;  # scripts/test.sh has installed everything
  *) echo "usage: $0 [build|test]" >&2; exit 2 ;;
esac
jobs=$(nproc)

# zlib, libzip and pugixml for Windows, from Debian's sources (once; kept in the build folder).
scripts/third_party.sh "$PWD/build-windows/third-party"
cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DPLEXIDUNE_THIRD_PARTY_PREFIX="$PWD/build-windows/third-party" -DPLEXIDUNE_TESTS=$tests >/dev/null
cmake --build build-windows -j "$jobs"
if [ "$mode" = test ]; then
  prefix=$PWD/build-windows/wine-prefix
  # Wine's desktop process belongs to the X screen it first met: a server left by an earlier
  # run would show this run's windows on a screen that is gone.
  wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
  stop_wine() { WINEPREFIX=$prefix "$wineserver" -k >/dev/null 2>&1 || true; }
  stop_wine
  # The window's tests draw real windows: one X server with a window manager for the run
  # (Wine waits for a window manager's answer when a window goes, without one). The prefix
  # is made once, on that screen, before the tests start Wine many times at once.
  status=0
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    openbox >/dev/null 2>&1 &
    scripts/wine-run.sh "$1" cmd.exe /c exit </dev/null >/dev/null 2>&1 || true
    ctest --test-dir build-windows --output-on-failure -j "$0"
    status=$?
    kill %1 2>/dev/null
    exit $status
  ' "$jobs" "$prefix" || status=$?
  stop_wine
  exit $status
fi
