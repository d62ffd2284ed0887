#!/usr/bin/env bash
# Builds the Windows program, 32-bit and 64-bit, installing and building what is missing. The first run
# on a machine builds wxWidgets for each architecture (several minutes each) into a cache outside the
# repository; later runs go straight to the program. The executables: build/windows-<arch>/mirunea.exe
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure-deps.sh
scripts/ensure-windows-deps.sh
for arch in i686 x86_64; do
  MIRUNEA_WINDOWS_DEPS=$(scripts/build-windows-deps.sh "$arch" | tail -n 1)
  export MIRUNEA_WINDOWS_DEPS
  cmake --preset "windows-$arch" >/dev/null
  cmake --build --preset "windows-$arch" --target mirunea
  scripts/check-windows-exe.sh "build/windows-$arch/mirunea.exe" "$arch"
done
