#!/bin/sh
# wine_run_test.sh WINE_RUN PROBE: scripts/wine-run tries a test program again only when
# Wine ended it before it ran, and says so each time; a skipped test fails its program;
# when Wine's loader fails after the program has ended (exit status 127), the result the
# program wrote stands, and nothing else is ever taken for it; when Wine's process dies of a
# segmentation fault before the program wrote its result, the program is run again.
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
# A test that skips fails its program.
Q9_PROBE_SKIPS=1 Q9_PROBE_PASSES=1 Q9_PROBE_RUNS=$runs "$run" --announced "$probe" >"$err" 2>&1
status=$?
[ "$status" -eq 1 ] || fail "exit status $status for a test program whose test skipped"
grep -q "skip counts as a failure" "$err" || fail "the skip was not told"
# The end of a program that ran: its tests' result, how the process ended, what wine-run says.
while read -r passes exit_after expected reported; do
  : >"$runs"
  if [ "$passes" = yes ]; then pass_value=1; else pass_value=; fi
  if [ "$exit_after" = - ]; then exit_value=; else exit_value=$exit_after; fi
  env ${pass_value:+Q9_PROBE_PASSES=1} ${exit_value:+Q9_PROBE_EXIT_AFTER=$exit_value} Q9_PROBE_RUNS="$runs" \
    "$run" --announced "$probe" >/dev/null 2>"$err"
  status=$?
  case="passes=$passes, process ended with $exit_after"
  [ "$status" -eq "$expected" ] || fail "$case: exit status $status, not $expected"
  [ "$(wc -l <"$runs")" -eq 1 ] || fail "$case: ran $(wc -l <"$runs") times"
  said=$(grep -c "loader failed" "$err")
  [ "$said" -eq "$reported" ] || fail "$case: the loader's failure reported $said times, not $reported"
done <<'CASES'
yes - 0 0
yes 127 0 1
no 127 1 1
yes 3 3 0
no 0 0 0
CASES
# Wine's process dying of a segmentation fault (a stand-in loader): crashes before the
# result, how the run ended, how many runs, how many deaths reported.
loader=$(dirname "$0")/crashing_wine_loader.sh
while read -r crashes after_result expected ran reported; do
  : >"$runs"
  if [ "$after_result" = yes ]; then after_value=1; else after_value=; fi
  env Q9_WINE_LOADER="$loader" Q9_CRASHING_RUNS="$crashes" ${after_value:+Q9_CRASH_AFTER_RESULT=1} \
    Q9_PROBE_RUNS="$runs" "$run" --announced "$probe" >/dev/null 2>"$err"
  status=$?
  case="$crashes crashes, after the result: $after_result"
  [ "$status" -eq "$expected" ] || fail "$case: exit status $status, not $expected"
  [ "$(wc -l <"$runs")" -eq "$ran" ] || fail "$case: ran $(wc -l <"$runs") times, not $ran"
  said=$(grep -c "segmentation fault" "$err")
  [ "$said" -eq "$reported" ] || fail "$case: the crash reported $said times, not $reported"
done <<'CASES'
0 no 0 1 0
1 no 0 2 1
2 no 0 3 2
3 no 139 3 3
1 yes 139 1 0
CASES
rm -f "$runs" "$err"
echo "passed"
