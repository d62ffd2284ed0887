#!/usr/bin/env bash
# Checks what build-packages.sh made in build/packages/ as a user's machine would see it, installing
# nothing system-wide: apt resolves the Debian package, the program unpacked from it shows its window and
# ends when the window is closed, its desktop entry is valid and lintian finds nothing but the warnings
# kept below; each Windows zip holds the program and its read-me, and the program passes the checks of a
# Windows executable; every file carries the project's version; the checksums match.
# Needs an X display with a window manager (test.sh runs it under tests/gui/with_window_manager.sh).
set -uo pipefail
cd "$(dirname "$0")/../.."
packages=$PWD/build/packages
scratch=$(mktemp -d /tmp/mirunea-packages.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
passed=0
failed=0
check() {
  local name=$1
  shift
  if "$@"; then
    echo "ok: $name"
    passed=$((passed + 1))
  else
    echo "FAILED: $name" >&2
    failed=$((failed + 1))
  fi
}

version=$(sed -nE 's/^project\(mirunea VERSION ([^ ]+) .*/\1/p' CMakeLists.txt)
deb=$packages/mirunea_${version}_amd64.deb
zips=("$packages/mirunea-$version-windows-i686.zip" "$packages/mirunea-$version-windows-x86_64.zip")

checksums_match() {
  [ "$(cd "$packages" && ls | sort)" = "$(printf '%s\n' SHA256SUMS "${deb##*/}" "${zips[@]##*/}" | sort)" ] &&
    (cd "$packages" && sha256sum --check --strict --quiet SHA256SUMS) &&
    [ "$(wc -l <"$packages/SHA256SUMS")" -eq 3 ]
}
check "build/packages holds the three packages of version $version and their SHA256SUMS" checksums_match

# --- The Debian package ---
apt_resolves() {
  local plan
  plan=$(apt-get install --simulate "$deb" 2>&1) || { echo "$plan" >&2; return 1; }
  grep -q "^Inst mirunea (${version//./\\.} " <<<"$plan" || { echo "$plan" >&2; return 1; }
}
check "apt resolves the package's dependencies" apt_resolves

holds_only_the_program_and_its_files() {
  local expected actual
  expected=$(printf '%s\n' ./usr/bin/mirunea ./usr/share/applications/mirunea.desktop \
    ./usr/share/doc/mirunea/changelog.gz ./usr/share/doc/mirunea/copyright \
    ./usr/share/icons/hicolor/32x32/apps/mirunea.png ./usr/share/man/ja/man1/mirunea.1.gz \
    ./usr/share/man/man1/mirunea.1.gz)
  actual=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
  [ "$actual" = "$expected" ] || { diff <(echo "$expected") <(echo "$actual") >&2; return 1; }
}
check "the package holds the program, its desktop entry, icon, manual pages and documents, and nothing else" \
  holds_only_the_program_and_its_files

dpkg-deb --extract "$deb" "$scratch/root"

# Starts the unpacked program in the given locale, waits for its main window, closes it as a user does
# with the window manager's Alt+F4 and expects the program to end well.
starts_and_closes() {
  local locale=$1 home=$scratch/home-$1 window program status=0
  mkdir -p "$home"
  HOME=$home LANG=$locale LC_ALL=$locale tests/gui/with_private_runtime.sh "$scratch/root/usr/bin/mirunea" &
  program=$!
  # The toolkit names the window only in _NET_WM_NAME, which xdotool's search does not read: the window
  # is found by its class and its title checked apart. The search walks the window tree and ends at once
  # when a window goes while it walks (one of the desktop's helpers starting, say), so it is asked again.
  local deadline=$((SECONDS + 60))
  until window=$(xdotool search --onlyvisible --classname '^mirunea$' 2>/dev/null | head -n 1)
    [ -n "$window" ] || [ "$SECONDS" -ge "$deadline" ]; do
    sleep 0.2
  done
  if [ -z "$window" ] || [ "$(xdotool getwindowname "$window")" != ミルネア ]; then
    echo "the program unpacked from the package showed no window named ミルネア within 60 seconds" >&2
    kill "$program"
    wait "$program"
    return 1
  fi
  xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
  timeout 30 tail --pid="$program" -f /dev/null || { echo "the program did not end after Alt+F4" >&2; kill "$program"; }
  wait "$program" || status=$?
  [ "$status" -eq 0 ] || { echo "the program ended with status $status" >&2; return 1; }
}
for locale in C ja_JP.UTF-8; do
  check "the program unpacked from the package starts, shows its window and ends when it is closed ($locale)" \
    starts_and_closes "$locale"
done

check "the desktop entry is valid" desktop-file-validate "$scratch/root/usr/share/applications/mirunea.desktop"

# No warning is kept. Lintian's informational tags are not checked: an unneeded .comment section, no
# Keywords in the desktop entry, and no bind-now or fortified functions, since the release build takes
# the compiler's own defaults rather than Debian's packaging flags.
check "lintian reports no error and no warning" lintian --fail-on error,warning "$deb"

# --- The Windows zips ---
holds_the_program_and_read_me() {
  local zip=$1 unpacked=$2
  [ "$(unzip -Z1 "$zip" | sort)" = "$(printf '%s\n' mirunea.exe readme.txt)" ] && unzip -q "$zip" -d "$unpacked"
}
# Windows' own editors of every version read Shift-JIS with CR LF line breaks.
read_me_is_shift_jis_with_crlf() {
  local read_me=$1
  ! grep -qv $'\r$' "$read_me" &&
    iconv -f CP932 -t UTF-8 "$read_me" | tr -d '\r' | cmp -s - packaging/windows/readme.txt
}
# The version resource's strings are UTF-16; each value follows its name.
version_resource_says() {
  local exe=$1 field=$2
  [ "$(strings -e l "$exe" | grep -A1 -x "$field" | tail -n 1)" = "$version" ]
}
for zip in "${zips[@]}"; do
  arch=${zip%.zip}
  arch=${arch##*-}
  unpacked=$scratch/windows-$arch
  check "${zip##*/} holds mirunea.exe and readme.txt only" holds_the_program_and_read_me "$zip" "$unpacked"
  check "${zip##*/}: the program passes the Windows executable checks" \
    scripts/check-windows-exe.sh "$unpacked/mirunea.exe" "$arch"
  check "${zip##*/}: the read-me is the Japanese one, in Shift-JIS with CR LF line breaks" \
    read_me_is_shift_jis_with_crlf "$unpacked/readme.txt"
  for field in FileVersion ProductVersion; do
    check "${zip##*/}: the program's $field is $version" version_resource_says "$unpacked/mirunea.exe" "$field"
  done
done

echo "packages: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
