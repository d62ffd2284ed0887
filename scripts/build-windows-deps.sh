#!/usr/bin/env bash
# Builds wxWidgets for Windows (and the expat and libpng it needs) from Debian's sources, once per
# architecture, into a cache outside the repository. Prints the install prefix on its last line.
# Usage: scripts/build-windows-deps.sh i686|x86_64
set -euo pipefail
arch=$1
repo=$(cd "$(dirname "$0")/.." && pwd)
cache=${MIRUNEA_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/mirunea-windows}
# Bump the last part when the options below change, so that old builds are not reused.
key=wx-3.2.2+dfsg-2-expat-2.5.0-png-1.6.39-v1
prefix=$cache/$arch-$key
mkdir -p "$cache"
# One build per architecture at a time; a second caller waits for it and then uses it.
exec 9>"$cache/$arch.lock"
flock 9
if [ -e "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

sources=$cache/src
mkdir -p "$sources"
if [ ! -e "$sources/.complete" ]; then
  (cd "$sources" && apt-get source -qq wxwidgets3.2 expat libpng1.6 >/dev/null)
  touch "$sources/.complete"
fi
wx_source=$(echo "$sources"/wxwidgets3.2-*/)
expat_source=$(echo "$sources"/expat-*/expat/)
png_source=$(echo "$sources"/libpng1.6-*/)

work=$cache/work-$arch
rm -rf "$work" "$prefix"
mkdir -p "$work"
sysroot=/usr/$arch-w64-mingw32
common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-$arch.cmake"
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix")
jobs=$(nproc)
# Runs one step with its output in a log that is shown only when the step fails.
quietly() {
  "$@" >"$work/step.log" 2>&1 || { tail -n 60 "$work/step.log" >&2; echo "Failed: $*" >&2; exit 1; }
}

echo "Building expat for $arch"
quietly cmake -S "$expat_source" -B "$work/expat" "${common[@]}" -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF \
  -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF
# Debian's patches test XML_DTD == 1; expat's own configuration only defines the name.
sed -i 's/^#define XML_DTD$/#define XML_DTD 1/' "$work/expat/expat_config.h"
quietly cmake --build "$work/expat" -j "$jobs"
quietly cmake --install "$work/expat"

echo "Building libpng for $arch"
quietly cmake -S "$png_source" -B "$work/png" "${common[@]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
  -DPNG_EXECUTABLES=OFF -DZLIB_LIBRARY="$sysroot/lib/libz.a" -DZLIB_INCLUDE_DIR="$sysroot/include"
quietly cmake --build "$work/png" -j "$jobs"
quietly cmake --install "$work/png"

echo "Building wxWidgets for $arch (several minutes)"
quietly cmake -S "$wx_source" -B "$work/wx" "${common[@]}" -DCMAKE_FIND_PACKAGE_PREFER_CONFIG=OFF -DCMAKE_C_FLAGS=-DXML_STATIC -DCMAKE_CXX_FLAGS=-DXML_STATIC \
  -DwxBUILD_SHARED=OFF -DwxBUILD_PRECOMP=ON -DwxBUILD_SAMPLES=OFF -DwxBUILD_TESTS=OFF -DwxBUILD_DEMOS=OFF \
  -DwxUSE_ZLIB=sys -DZLIB_LIBRARY="$sysroot/lib/libz.a" -DZLIB_INCLUDE_DIR="$sysroot/include" \
  -DwxUSE_EXPAT=sys -DEXPAT_LIBRARY="$prefix/lib/libexpat.a" -DEXPAT_INCLUDE_DIR="$prefix/include" \
  -DwxUSE_LIBPNG=sys -DPNG_LIBRARY="$prefix/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$prefix/include" \
  -DwxUSE_LIBJPEG=OFF -DwxUSE_LIBTIFF=OFF -DwxUSE_REGEX=builtin -DwxUSE_NANOSVG=builtin \
  -DwxUSE_ACTIVEX=ON -DwxUSE_WEBVIEW=OFF -DwxUSE_STC=OFF -DwxUSE_AUI=OFF -DwxUSE_PROPGRID=OFF \
  -DwxUSE_RIBBON=OFF -DwxUSE_RICHTEXT=OFF -DwxUSE_MEDIACTRL=OFF -DwxUSE_OPENGL=OFF -DwxUSE_WEBREQUEST=OFF
quietly cmake --build "$work/wx" -j "$jobs"
quietly cmake --install "$work/wx"

rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
