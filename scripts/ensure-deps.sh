#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the program and its tests need; does nothing when all are present.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libwxgtk3.2-dev wx-common wx3.2-i18n libwebkit2gtk-4.1-dev libfontconfig-dev libx11-dev
  libgtest-dev
  clang libclang-rt-14-dev
  clang-format-14  # the version whose layout scripts/check-format.sh checks
  xvfb xauth x11-utils openbox locales
  ibus ibus-mozc mozc-server ibus-gtk3 dbus-x11 dbus-daemon
  dosfstools fusefat
  libgl1-mesa-dri  # only recommended by the engine, but its tests draw with WebGL
  fonts-ipafont-gothic fonts-ipafont-mincho
)

"$(dirname "$0")"/install-missing-packages.sh "${packages[@]}"

# The GUI tests also run in the locale of the program's users.
if ! locale -a | grep -qix 'ja_JP.utf8'; then
  echo "Generating the ja_JP.UTF-8 locale"
  sudo_if_needed=()
  [ "$(id -u)" -ne 0 ] && sudo_if_needed=(sudo)
  "${sudo_if_needed[@]}" localedef -i ja_JP -c -f UTF-8 -A /usr/share/locale/locale.alias ja_JP.UTF-8
fi
