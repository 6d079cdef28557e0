#!/usr/bin/env bash
# Cross-builds the Windows programs into build-windows/ with mingw-w64, and with `test` runs
# their tests under Wine (headless, in a Wine prefix of the build's own).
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

cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DPLEXIDUNE_TESTS=$tests >/dev/null
cmake --build build-windows -j "$jobs"
if [ "$mode" = test ]; then
  ctest --test-dir build-windows --output-on-failure -j "$jobs"
fi
