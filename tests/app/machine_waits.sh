# The time the display tests (and scripts/close-around-box) allow a wait,
# scaled to the machine, sourced by them. A thread that can run waits for a
# core in turn with the others: on a busy machine a time that holds on a
# quiet one is allowed once for each runnable thread per core, as the load
# average stands when asked, never less than once. Only watchdogs and
# bounds are scaled; what a test waits for is a condition.

# The factor now, in hundredths (100 on a quiet machine).
wait_scale() {
  local load1 rest cores by_load
  read -r load1 rest < /proc/loadavg
  cores=$(getconf _NPROCESSORS_ONLN)
  # The load average has two decimals: its hundredths per core.
  by_load=$((10#${load1/./} / cores))
  echo $((by_load > 100 ? by_load : 100))
}

# SECONDS (a whole number) allowed on a quiet machine, as whole seconds now.
scaled_seconds() { echo $((($1 * $(wait_scale) + 99) / 100)); }

# COUNT polls allowed on a quiet machine, as polls now.
scaled_count() { echo $(($1 * $(wait_scale) / 100)); }

# MICROSECONDS allowed on a quiet machine, as microseconds now.
scaled_us() { echo $(($1 / 100 * $(wait_scale))); }
