#!/usr/bin/env bash
# The program end to end under Xvfb with the plot answered in the real
# chooser: qelombix on a copy of the demo workbook, the chooser found among
# the top-level windows, plot 19 picked in its list and "Go Plot" pressed;
# then the result files, the window's picture after the run (the 3D view
# not blank) and the chooser's picture are checked, and the settings show
# that the dialog's own "Go Plot" confirmed the plot and remembered it.
# The pictures are kept as demo_chooser_plot19.png and
# demo_chooser_plot19-chooser.png in the working folder.
#   demo_chooser_test.sh <qelombix> <demo_window_check> <demo.xlsx>
set -euo pipefail
on_xvfb="$(cd "$(dirname "$0")" && pwd)/on_xvfb.sh"
program="$1" check="$2" workbook="$3"
run="$(mktemp -d "${TMPDIR:-/tmp}/qel_demo_chooser.XXXXXX")"
trap 'rm -rf "$run"' EXIT
cp "$workbook" "$run/demo.xlsx"
mkdir -p "$run/config"
shot="$PWD/demo_chooser_plot19.png"
chooser="$PWD/demo_chooser_plot19-chooser.png"
rm -f "$shot" "$chooser"
(cd "$run" && QELOMBIX_WORKBOOK="$run/demo.xlsx" XDG_CONFIG_HOME="$run/config" QELOMBIX_DEMO_PLOT=19 \
  QELOMBIX_DEMO_CHOOSER=1 QELOMBIX_SCREENSHOT="$shot" "$on_xvfb" "$program")
"$check" "$shot" "$run"
if [[ "$(head -c 8 "$chooser" 2>/dev/null | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ]]; then
  echo "no picture of the chooser in $chooser" >&2
  exit 1
fi
ini="$run/config/QelOmbix/QelOmbix.ini"
for line in "PlotsUsedLastSelected=19" "PlotsUsed0=19 Sputtering (m/s)"; do
  if ! grep -qxF "$line" "$ini"; then
    echo "the chooser did not confirm the plot: \"$line\" missing in $ini" >&2
    cat "$ini" >&2
    exit 1
  fi
done
echo "plot 19 chosen in the chooser; pictures $shot and $chooser"
