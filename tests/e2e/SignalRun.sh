#!/usr/bin/env bash
# Starts reelplay on a script whose last line waits an hour, sends the signal (TERM unless told; HUP is
# a closed terminal) once the script runs, and checks that the run ends with 128 + the signal, naming the
# line, instead of passing.
#   SignalRun.sh REELPLAY WORK_DIR SCRIPT [TERM|HUP|INT]
set -u
source "$(dirname "${BASH_SOURCE[0]}")/WaitForShot.sh"
reelplay=$1 work=$2 script=$3 signal=${4:-TERM}
number=$(kill -l "$signal")
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
SDL_AUDIODRIVER=dummy "$reelplay" --headless --script "$script" --data-dir data 2>stderr.txt &
pid=$!
# A second after the screenshot the last line is running.
wait_for_shot screenshots/started.png "$pid" stderr.txt
sleep 1
kill -"$signal" "$pid"
wait "$pid"
rc=$?
if [[ $rc -ne $((128 + number)) ]]; then
  echo "expected exit code $((128 + number)) (128 + SIG$signal), got $rc"; cat stderr.txt; exit 1
fi
if ! grep -q "signal_last_line.txt:3: wait 3600: stopped by SIG$signal" stderr.txt; then
  echo "stderr does not name the line that was stopped:"; cat stderr.txt; exit 1
fi
if grep -q " done after " stderr.txt; then
  echo "a stopped run says it is done:"; cat stderr.txt; exit 1
fi
# Stopping is what the signal asks for: the stop is information, not an error.
if grep -E "^\[(error|exception)\].*stopped by" stderr.txt; then
  echo "the stop is logged as an error:"; cat stderr.txt; exit 1
fi
