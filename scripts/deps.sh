#!/usr/bin/env bash
# Installs the Debian packages a profile needs, only when some are missing.
#   scripts/deps.sh build   compiler, CMake, Ninja, GoogleTest, Qt 6, gettext (msgfmt compiles
#                           the message catalogs), and what CPack needs to make the Debian
#                           packages (dpkg-dev, file)
#   scripts/deps.sh windows the cross compiler for the Windows programs, and Wine
#   scripts/deps.sh test    build and windows, plus the independent readers the tests check
#                           against, and the Chinese and English locales the tests speak in
set -euo pipefail

build=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev qt6-base-dev libgl-dev dpkg-dev
       file libzip-dev nettle-dev libpugixml-dev zlib1g-dev gettext)
windows=(cmake ninja-build g++-mingw-w64-x86-64-posix googletest dpkg-dev wine wine64 icoutils zip unzip
         fonts-noto-cjk xvfb xauth openbox)
test=(time libreoffice-writer-nogui libreoffice-impress-nogui poppler-utils catdoc wv
      libapache-poi-java default-jre-headless fonts-noto-cjk xvfb xauth openbox xdotool parallel
      lintian mmdebstrap openssh-server openssh-client slurm-wlm munge iproute2 pandoc python3-docx
      pkgconf locales)

case "${1:-build}" in
  build) wanted=("${build[@]}") ;;
  windows) wanted=("${windows[@]}") ;;
  test) wanted=("${build[@]}" "${windows[@]}" "${test[@]}") ;;
  *) echo "usage: $0 build|windows|test" >&2; exit 2 ;;
esac

# The locales the tests of the programs' languages run in (the locales package's data).
make_locales() {
  [ "${1:-build}" = test ] || return 0
  local locale sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  for locale in zh_CN en_US; do
    locale -a 2>/dev/null | grep -qix "$locale.utf-\?8" ||
      "${sudo[@]}" localedef -i "$locale" -f UTF-8 "$locale.UTF-8"
  done
}
trap 'make_locales "${1:-build}"' EXIT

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
