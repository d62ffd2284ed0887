#!/usr/bin/env bash
# Builds everything (installing what is missing) and runs every test; GUI tests get a virtual display when there is none.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure-deps.sh
cmake --preset debug >/dev/null
cmake --build --preset debug
# A short run of the file-format fuzzer; the long runs are fuzz/run.sh with more seconds.
fuzz/run.sh 20 2>&1 | tail -n 3
# Without a display the GUI tests get a virtual one with a window manager, like a user's desktop.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" tests/gui/with_window_manager.sh ctest --preset debug
fi
exec ctest --preset debug
