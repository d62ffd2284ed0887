#!/usr/bin/env bash
# Builds the installable releases into build/packages/, installing and building what is missing:
#   mirunea_<version>_amd64.deb                the Linux program from the release build, for apt;
#   mirunea-<version>-windows-<arch>.zip       each Windows program with a Japanese read-me;
#   SHA256SUMS                                 the checksums of the three.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure-package-deps.sh
./build-windows.sh
cmake --preset release >/dev/null
cmake --build --preset release --target mirunea

packages=build/packages
rm -rf "$packages"
mkdir -p "$packages"

# CPack installs the program into a folder of its own and makes the package from it.
rm -rf build/release/cpack
cpack --config build/release/CPackConfig.cmake -B build/release/cpack >/dev/null
mv build/release/cpack/mirunea_*_amd64.deb "$packages/"
deb=$(echo "$packages"/mirunea_*_amd64.deb)
version=$(dpkg-deb --field "$deb" Version)

# The read-me is kept as UTF-8; Windows' own editors of every version read Shift-JIS with CR LF.
staging=build/release/windows-zip
rm -rf "$staging"
mkdir -p "$staging"
iconv -f UTF-8 -t CP932 packaging/windows/readme.txt | sed 's/$/\r/' >"$staging/readme.txt"
for arch in i686 x86_64; do
  # Without the symbols and debug sections of the static libraries, a third smaller.
  "$arch-w64-mingw32-strip" -o "$staging/mirunea.exe" "build/windows-$arch/mirunea.exe"
  # Flat, so that Windows' "extract all" gives one folder named after the zip.
  (cd "$staging" && zip -q -X "../../packages/mirunea-$version-windows-$arch.zip" mirunea.exe readme.txt)
done
rm -rf "$staging"

(cd "$packages" && sha256sum mirunea_*.deb mirunea-*.zip >SHA256SUMS)
ls -l "$packages"
