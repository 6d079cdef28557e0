#!/usr/bin/env bash
# Builds the libraries the Windows programs link from Debian's own sources (zlib, libzip,
# pugixml), with the mingw-w64 cross compiler, into build-windows/third-party/ (as the tests'
# GoogleTest is built from Debian's sources). Run by scripts/windows.sh; does nothing when
# the libraries are already there.
#   scripts/third_party.sh [PREFIX]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
prefix=${1:-$root/build-windows/third-party}
sources=$prefix/src
stamp=$prefix/.built
[ -f "$stamp" ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
# apt-get source needs a deb-src entry beside Debian's deb one.
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && \
   ! grep -qs '^deb-src' /etc/apt/sources.list; then
  echo "Adding Debian's source packages to apt's sources"
  "${sudo[@]}" tee /etc/apt/sources.list.d/debian-sources.sources >/dev/null <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  "${sudo[@]}" apt-get update
fi
command -v dpkg-source >/dev/null || "${sudo[@]}" apt-get install -y --no-install-recommends dpkg-dev

mkdir -p "$sources"
(
  cd "$sources"
  for package in zlib libzip pugixml; do
    ls -d "$package"-*/ >/dev/null 2>&1 || apt-get source --download-only "$package" >/dev/null
  done
  for dsc in *.dsc; do
    name=${dsc%%_*}
    # Unpacked with Debian's own patches applied, as Debian builds them.
    ls -d "$name"-*/ >/dev/null 2>&1 || dpkg-source -x "$dsc" >/dev/null
  done
)
source_of() { ls -d "$sources/$1"-*/ | head -n 1; }

toolchain=$root/cmake/mingw-w64-x86_64.cmake
configure() {  # configure NAME SOURCE [CMAKE OPTIONS...]
  local name=$1 source=$2
  shift 2
  cmake -S "$source" -B "$prefix/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >/dev/null
}
build() {  # build NAME SOURCE [CMAKE OPTIONS...]
  configure "$@"
  cmake --build "$prefix/build/$1" -j 4 >/dev/null
  cmake --install "$prefix/build/$1" >/dev/null
}

# Only zlib's static library: Debian's zlib sources hold no resources for its DLL.
zlib=$(source_of zlib)
configure zlib "$zlib"
cmake --build "$prefix/build/zlib" -j 4 --target zlibstatic >/dev/null
mkdir -p "$prefix/include" "$prefix/lib"
cp "$zlib/zlib.h" "$prefix/build/zlib/zconf.h" "$prefix/include/"
cp "$prefix/build/zlib/libzlibstatic.a" "$prefix/lib/libz.a"

build libzip "$(source_of libzip)" -DBUILD_SHARED_LIBS=OFF -DENABLE_BZIP2=OFF \
  -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_GNUTLS=OFF -DENABLE_OPENSSL=OFF \
  -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF -DENABLE_WINDOWS_CRYPTO=OFF \
  -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF \
  -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a"

build pugixml "$(source_of pugixml)" -DBUILD_SHARED_LIBS=OFF -DPUGIXML_BUILD_TESTS=OFF

touch "$stamp"
