#!/usr/bin/env bash
# Runs a command (a Windows program and its arguments) under wine, in a prefix of the build's own that
# is made on first use: no download, no desktop integration, and the Japanese Windows fonts mapped to
# the IPA fonts that stand in for them on Linux.
# Usage: with_wine.sh PREFIX-FOLDER COMMAND [ARGUMENT...]
set -euo pipefail
export WINEPREFIX=$(realpath -m "$1")  # wine takes only an absolute one
shift
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono and no Gecko installer prompts; no menu entries or file associations on the host.
export WINEDLLOVERRIDES="mscoree=;winemenubuilder.exe="
# With wine32 installed, "wine" starts every program through the 32-bit loader, which cannot start
# where the kernel runs no 32-bit programs; 64-bit programs then go to the 64-bit loader itself.
wine=wine
if ! /usr/lib/wine/wine --version >/dev/null 2>&1 && [ -x /usr/lib/wine/wine64 ]; then
  wine=/usr/lib/wine/wine64
  export WINELOADER=$wine
fi

if [ ! -e "$WINEPREFIX/.mirunea-ready" ]; then
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  WINEDLLOVERRIDES="$WINEDLLOVERRIDES;mshtml=" "$wine" wineboot --init >/dev/null 2>&1
  fonts=$WINEPREFIX/japanese-fonts.reg
  {
    printf '\xff\xfe'
    printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
      '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
      '"ＭＳ Ｐゴシック"="IPAPGothic"' '"ＭＳ Ｐ明朝"="IPAPMincho"' \
      '"ＭＳ ゴシック"="IPAGothic"' '"ＭＳ 明朝"="IPAMincho"' '"MS UI Gothic"="IPAPGothic"' '' \
      '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink]' \
      "\"Tahoma\"=hex(7):$(printf 'ipagp.ttf,IPAPGothic\0\0' | iconv -t UTF-16LE | od -An -tx1 -v | tr -s ' \n' ',' | sed 's/^,//;s/,$//')" \
      "\"MS Shell Dlg\"=hex(7):$(printf 'ipagp.ttf,IPAPGothic\0\0' | iconv -t UTF-16LE | od -An -tx1 -v | tr -s ' \n' ',' | sed 's/^,//;s/,$//')" \
      | iconv -f UTF-8 -t UTF-16LE
  } >"$fonts"
  "$wine" regedit /S "$fonts" >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/.mirunea-ready"
fi
# Wine's server and system processes outlive a program by a few seconds. Started here apart from the
# caller's output, they do not keep a caller that reads the output to its end (ctest) waiting for them.
# (wineserver fails when one is running already.)
if wineserver -p3 </dev/null >/dev/null 2>&1; then
  "$wine" cmd.exe /c exit </dev/null >/dev/null 2>&1 || true
fi
# Now and then a program under wine ends while it starts, before it prints anything (one test run in
# some hundreds; nothing was printed to say why). A test program prints before it runs a test, so such
# a run ran nothing: it is told, with its exit status, and started once more. A program that printed
# anything keeps its result.
output=$(mktemp)
trap 'rm -f "$output"' EXIT
for attempt in 1 2; do
  status=0
  "$wine" "$@" | tee "$output" || status=${PIPESTATUS[0]}
  if [ -s "$output" ] || [ "$attempt" -eq 2 ]; then
    exit "$status"
  fi
  echo "with_wine.sh: the program ended (exit status $status) before it printed anything; starting it again" >&2
done
