#!/usr/bin/env bash
# Runs a command on the display of the environment (a test under on_xvfb.sh)
# with a window manager on it, as a person's desktop has one: it activates
# windows, decorates and closes them. Skipped (77) where none is installed.
#   under_window_manager.sh COMMAND [ARG...]
set -euo pipefail
. "$(dirname "$0")/machine_waits.sh"
if ! command -v openbox > /dev/null; then
  echo "SKIPPED: no window manager; scripts/install-deps installs openbox" >&2
  exit 77
fi
openbox --sm-disable > /dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2> /dev/null || true; wait "$wm" 2> /dev/null || true' EXIT
# The window manager owns the screen once it has set its check window; the
# loop only waits for that, it measures nothing (a watchdog of a minute on a
# quiet machine).
for _ in $(seq "$(scaled_count 600)"); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q "window id" && break
  kill -0 "$wm" 2> /dev/null || { echo "the window manager did not start" >&2; exit 1; }
  sleep 0.1
done
status=0
"$@" || status=$?
exit "$status"
