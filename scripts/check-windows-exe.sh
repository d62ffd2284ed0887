#!/usr/bin/env bash
# Checks a built Windows executable: made for the given architecture, a windowed program, and needing
# no DLL but the system's own (wine's list of the DLLs it implements stands for the system's).
# Usage: check-windows-exe.sh EXE i686|x86_64
set -euo pipefail
exe=$1
arch=$2
objdump=x86_64-w64-mingw32-objdump
case $arch in
  i686) format=pei-i386 ;;
  x86_64) format=pei-x86-64 ;;
  *) echo "unknown architecture $arch" >&2; exit 2 ;;
esac
header=$($objdump -x "$exe")
grep -q "file format $format" <<<"$header" || { echo "$exe: not $format" >&2; exit 1; }
grep -Eq '^Subsystem[[:space:]]+0*2[[:space:]]' <<<"$header" || { echo "$exe: not a windowed program" >&2; exit 1; }
system_dlls=$(ls /usr/lib/x86_64-linux-gnu/wine/x86_64-windows/ | tr '[:upper:]' '[:lower:]')
status=0
while read -r dll; do
  if ! grep -qxF "$(tr '[:upper:]' '[:lower:]' <<<"$dll")" <<<"$system_dlls"; then
    echo "$exe: needs $dll, which is not a system DLL" >&2
    status=1
  fi
done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$header")
[ $status -eq 0 ] && echo "$exe: $format, windowed, only system DLLs"
exit $status
