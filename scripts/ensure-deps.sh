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

# The GUI tests also run in the locale of the program's users. Listed in /etc/locale.gen, so that it stays
# when a later install upgrades the C library: the locales package then makes that file's locales anew
# and drops any other (adding wine's 32-bit libraries does so on a fresh machine).
sudo_if_needed=()
[ "$(id -u)" -ne 0 ] && sudo_if_needed=(sudo)
if ! grep -qx 'ja_JP.UTF-8 UTF-8' /etc/locale.gen; then
  echo 'ja_JP.UTF-8 UTF-8' | "${sudo_if_needed[@]}" tee -a /etc/locale.gen >/dev/null
fi
if ! locale -a | grep -qix 'ja_JP.utf8'; then
  echo "Generating the ja_JP.UTF-8 locale"
  "${sudo_if_needed[@]}" locale-gen
fi
