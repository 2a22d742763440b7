#!/bin/sh
# session_desktop_test.sh WINE_RUN PROBE: a Wine session's desktop, and the explorer that
# serves it, stay from one program to the next however long the pause between them:
# Wine would close it about a second after its last program, and start its explorer
# again for the next window.
run=$1
probe=$2
# Into files, never a pipe: a program Wine starts on the way (the explorer) would hold it.
first=$(mktemp)
second=$(mktemp)
trap 'rm -f "$first" "$second"' EXIT
"$run" "$probe" >"$first" || { echo "FAILED: the first probe made no window"; exit 1; }
sleep 3
"$run" "$probe" >"$second" || { echo "FAILED: the second probe made no window"; exit 1; }
before=$(tr -d '\r' <"$first" | sort | tr '\n' ' ')
after=$(tr -d '\r' <"$second" | sort | tr '\n' ' ')
[ -n "$before" ] || { echo "FAILED: no explorer serves the desktop"; exit 1; }
[ "$before" = "$after" ] || { echo "FAILED: the desktop's explorer was $before and 3 s later $after"; exit 1; }
echo "the desktop's explorer stayed: $before"
