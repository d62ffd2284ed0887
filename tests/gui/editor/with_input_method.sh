#!/bin/sh
# Runs a program with the Japanese input method ibus + mozc on a private session bus. mozc does not
# start as root, so run this as an ordinary user, with a fresh writable HOME: mozc learns from what is
# typed, and a fresh profile keeps the candidates the same from run to run.
# Usage: with_input_method.sh PROGRAM [ARGUMENTS...]
set -eu
export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache" XDG_DATA_HOME="$HOME/.local/share"
mkdir -p "$XDG_CONFIG_HOME/mozc"
# Without this mozc starts in direct input and lets the letters through.
cat > "$XDG_CONFIG_HOME/mozc/ibus_config.textproto" <<'CONFIG'
engines {
  name: "mozc-jp"
  longname: "Mozc"
  layout: "default"
  layout_variant: ""
  layout_option: ""
  rank: 80
}
active_on_launch: True
CONFIG
exec dbus-launch --exit-with-session sh -c '
  ibus-daemon --daemonize --replace --xim >/dev/null 2>&1
  waitFor() {
    deadline=$(($(date +%s) + 60))
    until "$@" >/dev/null 2>&1; do
      [ "$(date +%s)" -gt "$deadline" ] && { echo "ibus: gave up waiting for: $*" >&2; exit 3; }
      sleep 0.1
    done
  }
  waitFor ibus list-engine
  # The first switches fail or time out while mozc starts, so switch until it has taken effect.
  waitFor sh -c "ibus engine mozc-jp; ibus engine | grep -qx mozc-jp"
  status=0
  GTK_IM_MODULE=ibus XMODIFIERS=@im=ibus "$@" || status=$?
  ibus exit >/dev/null 2>&1 || true
  exit $status' sh "$@"
