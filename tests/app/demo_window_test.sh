#!/usr/bin/env bash
# The program end to end under Xvfb: qelombix on a copy of the demo
# workbook, plot 19 chosen unattended, a screenshot of the window saved
# after the run (kept as demo_window_plot19.png in the working folder), the
# result files and the picture checked.
#   demo_window_test.sh <qelombix> <demo_window_check> <demo.xlsx>
set -euo pipefail
on_xvfb="$(cd "$(dirname "$0")" && pwd)/on_xvfb.sh"
program="$1" check="$2" workbook="$3"
run="$(mktemp -d "${TMPDIR:-/tmp}/qel_demo_window.XXXXXX")"
trap 'rm -rf "$run"' EXIT
cp "$workbook" "$run/demo.xlsx"
mkdir -p "$run/config"
shot="$PWD/demo_window_plot19.png"
rm -f "$shot"
(cd "$run" && QELOMBIX_WORKBOOK="$run/demo.xlsx" XDG_CONFIG_HOME="$run/config" QELOMBIX_DEMO_PLOT=19 \
  QELOMBIX_SCREENSHOT="$shot" "$on_xvfb" "$program")
"$check" "$shot" "$run"
