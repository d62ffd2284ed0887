#!/usr/bin/env bash
# Installs the Debian 12 packages for the Windows cross-build and its wine tests; does nothing when all are present.
set -euo pipefail

packages=(
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix libz-mingw-w64-dev
  wine wine64 wine32:i386 xdotool  # wine32 runs the 32-bit program's tests
  dpkg-dev  # apt-get source unpacks with dpkg-source
)

sudo_if_needed=()
[ "$(id -u)" -ne 0 ] && sudo_if_needed=(sudo)

# wxWidgets and the libraries it bundles on Windows are built from Debian's own sources, fetched from the
# archives this machine is set up for: each configured deb source is copied as a deb-src one.
sources_folder=/etc/apt/sources.list.d
own_sources=mirunea-debian-src
one_line_sources() {
  local list
  for list in /etc/apt/sources.list "$sources_folder"/*.list; do
    [ -e "$list" ] && [ "$list" != "$sources_folder/$own_sources.list" ] || continue
    sed -nE 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' "$list"
  done
}
stanza_sources() {
  local list
  for list in "$sources_folder"/*.sources; do
    [ -e "$list" ] && [ "$list" != "$sources_folder/$own_sources.sources" ] || continue
    awk '
      function flush() { if (binary && enabled) printf "%s\n", stanza; stanza = ""; binary = 0; enabled = 1 }
      BEGIN { enabled = 1 }
      /^[ \t]*$/ { flush(); next }
      /^#/ { next }
      tolower($1) == "types:" { for (i = 2; i <= NF; i++) if ($i == "deb") binary = 1; stanza = stanza "Types: deb-src\n"; next }
      tolower($1) == "enabled:" && tolower($2) == "no" { enabled = 0 }
      { stanza = stanza $0 "\n" }
      END { flush() }' "$list"
  done
}
write_if_changed() {
  local file=$sources_folder/$1 content=$2
  if [ -z "$content" ]; then
    [ -e "$file" ] && "${sudo_if_needed[@]}" rm -f "$file" && apt_lists_stale=1
  elif [ ! -e "$file" ] || [ "$(cat "$file")" != "$content" ]; then
    printf '%s\n' "$content" | "${sudo_if_needed[@]}" tee "$file" >/dev/null
    apt_lists_stale=1
  fi
  return 0
}
# wine32 comes from the machine's i386 packages.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo_if_needed[@]}" dpkg --add-architecture i386
  apt_lists_stale=1
fi
write_if_changed "$own_sources.list" "$(one_line_sources)"
write_if_changed "$own_sources.sources" "$(stanza_sources)"

if [ -n "${apt_lists_stale:-}" ]; then
  "${sudo_if_needed[@]}" apt-get update -qq
fi
"$(dirname "$0")"/install-missing-packages.sh "${packages[@]}"
