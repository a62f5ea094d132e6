#!/usr/bin/env bash
# Runs a display test on an X server of its own (Xvfb, one 1280x1024 screen
# of 24 bits), with the factor of its watchdogs (QEL_WAIT_SCALE, see
# machine_waits.sh) read from the machine as it starts.
# The server picks a free display number itself and writes it once it
# takes connections (-displayfd): tests started together never meet on one
# number. xvfb-run -a guesses the number from the lock files; with many
# servers starting at once its guesses lose the race ten times in a row,
# after which it runs the command on a display that is not its own.
#   on_xvfb.sh COMMAND [ARG...]
set -euo pipefail
. "$(dirname "$0")/machine_waits.sh"
QEL_WAIT_SCALE="$(wait_scale)"
export QEL_WAIT_SCALE
dir="$(mktemp -d "${TMPDIR:-/tmp}/qel_xvfb.XXXXXX")"
server=""
cleanup() {
  [[ -n "$server" ]] && kill "$server" 2> /dev/null && wait "$server" 2> /dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$dir/display" 2> "$dir/server.log" &
server=$!
# A watchdog of a minute on a quiet machine: the wait is for the number.
for _ in $(seq $((600 * QEL_WAIT_SCALE / 100))); do
  [[ -s "$dir/display" ]] && break
  kill -0 "$server" 2> /dev/null || break
  sleep 0.1
done
if [[ ! -s "$dir/display" ]]; then
  echo "Xvfb did not start:" >&2
  cat "$dir/server.log" >&2
  exit 1
fi
DISPLAY=":$(head -1 "$dir/display")"
export DISPLAY
unset XAUTHORITY WAYLAND_DISPLAY
status=0
"$@" || status=$?
exit "$status"
