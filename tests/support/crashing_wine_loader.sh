#!/bin/sh
# A stand-in for Wine's loader, for tests/support/wine_run_test.sh: it leaves the start
# announcement as a test program does, adds a line to Q9_PROBE_RUNS, and dies of a
# segmentation fault, as Wine's own process sometimes does, on its first
# Q9_CRASHING_RUNS runs (with Q9_CRASH_AFTER_RESULT set: after writing the result 0);
# otherwise it writes the result 0 and ends with 0.
echo run >>"$Q9_PROBE_RUNS"
: >"$Q9_START_ANNOUNCEMENT"
runs=$(wc -l <"$Q9_PROBE_RUNS")
if [ -n "${Q9_CRASH_AFTER_RESULT:-}" ]; then
  echo "result 0" >"$Q9_START_ANNOUNCEMENT"
fi
if [ "$runs" -le "${Q9_CRASHING_RUNS:-0}" ]; then
  kill -SEGV $$
fi
echo "result 0" >"$Q9_START_ANNOUNCEMENT"
exit 0
