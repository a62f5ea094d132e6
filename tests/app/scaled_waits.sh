#!/usr/bin/env bash
# Runs a display test program with QEL_WAIT_SCALE, the factor of its
# watchdogs and bounds (tests/app/machine_waits.sh), read from the machine
# as the test starts.
#   scaled_waits.sh COMMAND [ARG...]
set -euo pipefail
. "$(dirname "$0")/machine_waits.sh"
QEL_WAIT_SCALE="$(wait_scale)"
export QEL_WAIT_SCALE
exec "$@"
