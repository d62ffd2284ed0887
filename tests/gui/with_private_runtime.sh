#!/usr/bin/env bash
# Runs a command with a runtime folder of its own under /tmp, removed afterwards. The engine and the
# desktop services put their sockets there, whose paths may not exceed 108 bytes: a folder inside the
# build tree would make the tests depend on where the checkout lies. A session bus of its own, as every
# desktop session has, ends with the command: a bus started on demand would outlive the display it was
# recorded for, and the engine ends the program when it meets such a dead bus in a later run.
set -euo pipefail
runtime=$(mktemp -d /tmp/mirunea-runtime.XXXXXX)
trap 'rm -rf "$runtime"' EXIT
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
status=0
dbus-run-session -- "$@" || status=$?
exit $status
