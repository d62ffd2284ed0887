#!/usr/bin/env bash
# Runs a Windows GUI test program under wine at a given display resolution and in the code page that a
# locale gives wine (ja_JP.UTF-8: 932, the users' system; C.UTF-8: 1252), in a wine prefix of its own.
# Usage: run_gui_tests.sh PREFIX-FOLDER PIXELS-PER-INCH LOCALE PROGRAM [ARGUMENT...]
set -euo pipefail
prefix=$1 pixels_per_inch=$2 locale=$3
shift 3
if [ -z "${DISPLAY:-}" ]; then
  echo "skipped: the Windows GUI tests need a display (run them under xvfb-run)"
  exit 77
fi
here=$(cd "$(dirname "$0")" && pwd)
export LANG=$locale LC_ALL=$locale
export MIRUNEA_TEST_PIXELS_PER_INCH=$pixels_per_inch
"$here/with_wine.sh" "$prefix" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
  /d "$pixels_per_inch" /f >/dev/null 2>&1
# A loader that ends at once with success must not pass: the runner's closing line must show tests ran.
output=$(mktemp)
trap 'rm -f "$output"' EXIT
status=0
"$here/with_wine.sh" "$prefix" "$@" | tee "$output" || status=$?
if [ "$status" -eq 0 ] && ! grep -Eq '^\[==========\] [1-9][0-9]* tests? from .* ran\.' "$output"; then
  echo "failed: the test program ran no test"
  status=1
fi
WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
exit $status
