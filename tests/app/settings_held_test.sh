#!/usr/bin/env bash
# A FIFO at the settings file and a dangling link at its lock: the program
# still starts, runs the demo's plot 19 unattended under Xvfb and ends with
# its screenshot (kept as settings_held_plot19.png in the working folder)
# within the bound; the person is told about the settings once, and what
# stood at the two names is left as it was.
#   settings_held_test.sh <qelombix> <demo_window_check> <demo.xlsx>
set -euo pipefail
. "$(dirname "$0")/machine_waits.sh"
on_xvfb="$(cd "$(dirname "$0")" && pwd)/on_xvfb.sh"
program="$1" check="$2" workbook="$3"
run="$(mktemp -d "${TMPDIR:-/tmp}/qel_settings_held.XXXXXX")"
trap 'rm -rf "$run"' EXIT
cp "$workbook" "$run/demo.xlsx"
settings="$run/config/QelOmbix/QelOmbix.ini"
mkdir -p "$(dirname "$settings")"
mkfifo "$settings"
ln -s "$run/nowhere" "$settings.lock"
shot="$PWD/settings_held_plot19.png"
rm -f "$shot"
# Ample: the demo's run takes seconds; a start held by the FIFO or the lock
# would never end.
bound=$(scaled_seconds 240)
status=0
(cd "$run" && QELOMBIX_WORKBOOK="$run/demo.xlsx" XDG_CONFIG_HOME="$run/config" QELOMBIX_DEMO_PLOT=19 \
  QELOMBIX_SCREENSHOT="$shot" "$on_xvfb" timeout "$bound" "$program" \
  2>"$run/stderr") || status=$?
cat "$run/stderr" >&2
[ "$status" -ne 124 ] || { echo "the program was still held after $bound s"; exit 1; }
[ "$status" -eq 0 ] || { echo "the program ended with status $status"; exit 1; }
"$check" "$shot" "$run"
told="$(grep -c '^QelOmbix: The settings\|^QelOmbix: The lock of the settings' "$run/stderr" || true)"
[ "$told" -eq 1 ] || { echo "the person was told about the settings $told times"; exit 1; }
grep -q "^QelOmbix: The settings file $settings is a FIFO (named pipe), not a file" "$run/stderr" ||
  { echo "the notice does not name the file and the FIFO"; exit 1; }
[ -p "$settings" ] || { echo "the FIFO at the settings file was replaced"; exit 1; }
[ -L "$settings.lock" ] || { echo "the link at the lock was taken away"; exit 1; }
echo "the demo ended with its picture; the settings were told once"
