#!/usr/bin/env bash
# Installs the Debian packages a profile needs, only when some are missing.
#   scripts/deps.sh build   compiler, CMake, Ninja, GoogleTest, Qt 6
#   scripts/deps.sh windows the cross compiler for the Windows programs, and Wine
#   scripts/deps.sh test    build and windows, plus the independent readers the tests check
#                           against
set -euo pipefail

build=(cmake ninja-build g++ libgtest-dev libgmock-dev qt6-base-dev libgl-dev libzip-dev
       libpugixml-dev zlib1g-dev)
windows=(cmake ninja-build g++-mingw-w64-x86-64-posix googletest dpkg-dev wine wine64 icoutils zip unzip
         fonts-noto-cjk xvfb xauth openbox)
test=(libreoffice-writer-nogui catdoc wv libapache-poi-java default-jre-headless
      fonts-noto-cjk xvfb xauth openbox xdotool parallel)

case "${1:-build}" in
  build) wanted=("${build[@]}") ;;
  windows) wanted=("${windows[@]}") ;;
  test) wanted=("${build[@]}" "${windows[@]}" "${test[@]}") ;;
  *) echo "usage: $0 build|windows|test" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
