#!/usr/bin/env bash
# Builds everything (installing what is missing) and runs every test: the Linux program's, the packages'
# checks, then the Windows program's under wine. GUI tests get a virtual display with a window manager
# when there is none.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure-deps.sh
# Before the long build, so that a source clang-format would change is told at once.
scripts/check-format.sh
cmake --preset debug >/dev/null
cmake --build --preset debug
# Listing the tests, which ctest does for every run, and the core tests need no display: checked without
# one, so that the core tests stay runnable alone in seconds.
if ! headless=$(env -u DISPLAY -u WAYLAND_DISPLAY ctest --preset debug -L core --no-tests=error 2>&1); then
  printf '%s\n' "$headless"
  echo "Without a display, the tests could not be listed or a core test failed."
  exit 1
fi
echo "Without a display: $(grep -E 'tests passed' <<<"$headless")"
# A short run of the file-format fuzzer; the long runs are fuzz/run.sh with more seconds.
fuzz/run.sh 20 2>&1 | tail -n 3
# The installable releases: the Debian package from the release build and the Windows zips, whose two
# executables are built and checked on the way (./build-windows.sh); then the Windows tests, which run
# under wine.
./build-packages.sh
cmake --build --preset windows-x86_64
cmake --build --preset windows-i686
# Every leg runs, whatever the others give; any failing fails the whole.
run_tests() {
  local status=0
  tests/gui/with_window_manager.sh ctest --preset debug || status=1
  tests/gui/with_window_manager.sh tests/packages/check_packages.sh || status=1
  tests/gui/with_window_manager.sh ctest --preset windows-x86_64 || status=1
  # wine32 needs a kernel that runs 32-bit programs; some virtual machines' kernels refuse them.
  if /usr/lib/wine/wine --version >/dev/null 2>&1; then
    tests/gui/with_window_manager.sh ctest --preset windows-i686 || status=1
  else
    echo "The 32-bit Windows tests cannot run here: this machine's kernel does not run 32-bit programs."
  fi
  return $status
}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" bash -c "$(declare -f run_tests); run_tests"
fi
run_tests
