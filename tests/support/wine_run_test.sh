#!/bin/sh
# wine_run_test.sh WINE_RUN PROBE: scripts/wine-run tries a test program again only when
# Wine ended it before it ran, and says so each time.
run=$1
probe=$2
runs=$(mktemp)
err=$(mktemp)
fail() {
  echo "FAILED: $*"
  cat "$err"
  rm -f "$runs" "$err"
  exit 1
}
# A test program that runs and fails runs once, and its status is the answer.
Q9_PROBE_RUNS=$runs "$run" --announced "$probe" >/dev/null 2>"$err"
status=$?
[ "$status" -eq 1 ] || fail "exit status $status for a test program that ran and failed"
[ "$(wc -l <"$runs")" -eq 1 ] || fail "a test program that ran and failed ran $(wc -l <"$runs") times"
# A program that Wine cannot start is tried three times, each failure reported.
"$run" --announced "$(dirname "$probe")/no-such-program.exe" >/dev/null 2>"$err"
status=$?
[ "$status" -ne 0 ] || fail "exit status 0 for a program that never ran"
[ "$(grep -c 'before it ran' "$err")" -eq 3 ] || fail "not three reported tries"
rm -f "$runs" "$err"
echo "passed"
