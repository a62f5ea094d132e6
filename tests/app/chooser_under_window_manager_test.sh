#!/usr/bin/env bash
# The real program on a copy of the demo workbook under Xvfb with a window
# manager, nothing answered for it: the first read made while the window is
# shown must hand over to the plot chooser, which must come on the screen
# by itself. The program is then closed through the window manager.
#   chooser_under_window_manager_test.sh <qelombix> <demo.xlsx>
# (run by under_window_manager.sh under on_xvfb.sh)
set -euo pipefail
. "$(dirname "$0")/machine_waits.sh"
program="$1" workbook="$2"
command -v xdotool > /dev/null || { echo "SKIPPED: no xdotool; scripts/install-deps installs it" >&2; exit 77; }
run="$(mktemp -d "${TMPDIR:-/tmp}/qel_chooser_wm.XXXXXX")"
pid=""
cleanup() {
  [[ -n "$pid" ]] && kill "$pid" 2> /dev/null || true
  rm -rf "$run"
}
trap cleanup EXIT
cp "$workbook" "$run/demo.xlsx"
mkdir -p "$run/config"
unset QELOMBIX_DEMO_PLOT QELOMBIX_DEMO_CHOOSER QELOMBIX_SCREENSHOT
(cd "$run" && QELOMBIX_WORKBOOK="$run/demo.xlsx" XDG_CONFIG_HOME="$run/config" exec "$program") > "$run/out.txt" 2>&1 &
pid=$!

# The chooser's caption names the model and ends with "Plot choice". A
# generous watchdog (two minutes on a quiet machine): it only names a hang.
chooser=""
for _ in $(seq "$(scaled_count 1200)"); do
  kill -0 "$pid" 2> /dev/null || { echo "the program ended before its chooser came:" >&2; cat "$run/out.txt" >&2; exit 1; }
  chooser="$(xdotool search --onlyvisible --name "Plot choice\$" 2> /dev/null | head -1 || true)"
  [[ -n "$chooser" ]] && break
  sleep 0.1
done
if [[ -z "$chooser" ]]; then
  echo "the plot chooser did not come within its watchdog; windows on the screen:" >&2
  xwininfo -root -tree | grep '"' >&2 || true
  exit 1
fi
echo "the chooser came: $(xdotool getwindowname "$chooser")"

# Escape leaves the chooser without a plot; the main window's close through
# the window manager then ends the program.
# On a busy machine a key may reach the window before the window manager
# has given it the focus: each is sent again every two seconds while its
# window stays.
escape() { xdotool windowactivate --sync "$chooser" key Escape 2> /dev/null || xdotool key Escape 2> /dev/null || true; }
escape
main="" left=""
for i in $(seq "$(scaled_count 600)"); do
  main="$(xdotool search --onlyvisible --name "^QelOmbix Plume" 2> /dev/null | head -1 || true)"
  if xdotool search --onlyvisible --name "Plot choice\$" > /dev/null 2>&1; then
    (( i % 20 == 0 )) && escape
  else
    left=yes
    [[ -n "$main" ]] && break
  fi
  sleep 0.1
done
[[ -n "$left" ]] || { echo "the chooser stayed after Escape" >&2; exit 1; }
[[ -n "$main" ]] || { echo "no main window after the chooser" >&2; exit 1; }
close() { xdotool windowactivate --sync "$main" key alt+F4 2> /dev/null || true; }
close
for i in $(seq "$(scaled_count 600)"); do
  kill -0 "$pid" 2> /dev/null || break
  (( i % 20 == 0 )) && close
  sleep 0.1
done
if kill -0 "$pid" 2> /dev/null; then
  echo "the program did not end after its window was closed" >&2
  exit 1
fi
wait "$pid" || { echo "the program ended with status $?" >&2; exit 1; }
pid=""
echo "the program ended with its window"
