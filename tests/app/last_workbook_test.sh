#!/usr/bin/env bash
# The program remembers the last workbook it read: started under Xvfb on a
# copy of the demo workbook named by QELOMBIX_WORKBOOK, ended, then started
# again without the variable, it reads and runs the same workbook (not the
# demo an unattended run falls back to with no workbook open).
#   last_workbook_test.sh <qelombix> <demo.xlsx>
set -euo pipefail
on_xvfb="$(cd "$(dirname "$0")" && pwd)/on_xvfb.sh"
program="$(realpath "$1")" workbook="$(realpath "$2")"
run="$(mktemp -d "${TMPDIR:-/tmp}/qel_last_workbook.XXXXXX")"
trap 'rm -rf "$run"' EXIT
mkdir -p "$run/my case" "$run/work" "$run/config"
cp "$workbook" "$run/my case/case.xlsx"
start() {
  (cd "$run/work" && env -u QELOMBIX_WORKBOOK XDG_CONFIG_HOME="$run/config" QELOMBIX_DEMO_PLOT=19 \
    QELOMBIX_SCREENSHOT="$run/shot.png" "$@" "$on_xvfb" "$program" >/dev/null)
}
plots() { find "$run/my case" -name '*plot19*' | wc -l; }

start QELOMBIX_WORKBOOK="$run/my case/case.xlsx"
[ "$(plots)" -eq 1 ] || { echo "the first start wrote $(plots) plot files"; exit 1; }
grep -q "^LastWorkbook=$run/my case/case.xlsx\$" "$run/config/QelOmbix/QelOmbix.ini" ||
  { echo "the settings do not remember the workbook:"; cat "$run/config/QelOmbix/QelOmbix.ini"; exit 1; }
sleep 1  # the next plot file's name differs by its time
start
[ "$(plots)" -eq 2 ] || { echo "the second start wrote no plot file beside the workbook"; exit 1; }
[ ! -e "$run/work/QelOmbixDemo" ] || { echo "the second start ran the demo"; exit 1; }
echo "the second start read $run/my case/case.xlsx again"
