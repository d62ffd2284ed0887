#!/usr/bin/env bash
# Installs the Debian 12 packages that making the packages and checking them need; does nothing when all
# are present.
set -euo pipefail

packages=(
  dpkg-dev file  # the package's dependencies are read from the program's links
  zip unzip
  lintian desktop-file-utils xdotool
)
"$(dirname "$0")"/install-missing-packages.sh "${packages[@]}"
