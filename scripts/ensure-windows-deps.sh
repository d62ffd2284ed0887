#!/usr/bin/env bash
# Installs the Debian 12 packages for the Windows cross-build and its wine tests; does nothing when all are present.
set -euo pipefail

packages=(
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix libz-mingw-w64-dev
  wine wine64 xdotool
  dpkg-dev  # apt-get source unpacks with dpkg-source
)

sudo_if_needed=()
[ "$(id -u)" -ne 0 ] && sudo_if_needed=(sudo)

# wxWidgets and the libraries it bundles on Windows are built from Debian's own sources.
sources_list=/etc/apt/sources.list.d/mirunea-debian-src.sources
if [ ! -e "$sources_list" ]; then
  printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' 'Suites: bookworm bookworm-updates' \
    'Components: main' 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' |
    "${sudo_if_needed[@]}" tee "$sources_list" >/dev/null
  apt_lists_stale=1
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -gt 0 ] || [ -n "${apt_lists_stale:-}" ]; then
  "${sudo_if_needed[@]}" apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive "${sudo_if_needed[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
