#!/usr/bin/env bash
# Installs what is missing, builds the three configurations (plain, with AddressSanitizer
# and UndefinedBehaviorSanitizer, and the Windows cross build) and runs every test in each,
# the Windows ones under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
jobs=$(nproc)

cmake -S . -B build -G Ninja -DPLEXIDUNE_TESTS=ON >/dev/null
cmake --build build -j "$jobs"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPLEXIDUNE_SANITIZE=ON -DPLEXIDUNE_TESTS=ON >/dev/null
cmake --build build-asan -j "$jobs"

export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

scripts/windows.sh test
