#!/usr/bin/env bash
# Checks that the project's own C++ sources are as clang-format 14 lays them out with the checked-in
# .clang-format, and names those that are not; fails when there is one. With --apply, formats them instead.
# Usage: scripts/check-format.sh [--apply]
set -euo pipefail
case "${1:-}" in
  "" | --apply) ;;
  *) echo "usage: scripts/check-format.sh [--apply]" >&2; exit 2 ;;
esac
cd "$(dirname "$0")/.."
# Another clang-format version lays some constructs out differently: every run uses the one that
# scripts/ensure-deps.sh installs.
clang_format=clang-format-14
if ! command -v "$clang_format" >/dev/null; then
  echo "$clang_format is missing: scripts/ensure-deps.sh installs it" >&2
  exit 1
fi
# A style file clang-format cannot read would otherwise flag every file for no fault of theirs.
"$clang_format" --dump-config >/dev/null

# The generated code page 932 tables are checked too: their generator's instructions format them.
mapfile -d '' files < <(find app core tests bench fuzz tools main.cpp -type f \
  \( -name '*.cpp' -o -name '*.h' -o -name '*.cc' -o -name '*.hpp' \) -print0 | sort -z)
if [ ${#files[@]} -eq 0 ]; then
  echo "no C++ source found to check" >&2
  exit 1
fi

if [ "${1:-}" = --apply ]; then
  "$clang_format" -i "${files[@]}"
  exit 0
fi

# One run over all files: a run per file takes many times as long. Its status decides; the names of the
# files it complains of are read from its messages ("FILE:LINE:COLUMN: error: ...").
status=0
report=$("$clang_format" --dry-run --Werror "${files[@]}" 2>&1) || status=$?
if [ "$status" -ne 0 ]; then
  mapfile -t unformatted < <(sed -nE 's/^(.+):[0-9]+:[0-9]+: (error|warning): .*/\1/p' <<<"$report" | sort -u)
  if [ ${#unformatted[@]} -eq 0 ]; then
    printf '%s\n' "$report"
    echo "$clang_format failed (exit status $status) without naming a file"
    exit 1
  fi
  printf 'not formatted: %s\n' "${unformatted[@]}"
  echo "${#unformatted[@]} of ${#files[@]} C++ files are not formatted; scripts/check-format.sh --apply formats them"
  exit 1
fi
echo "All ${#files[@]} C++ files are formatted."
