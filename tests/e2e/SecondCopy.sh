#!/usr/bin/env bash
# Two copies of the game on one data folder: while the first runs, a second start is refused, naming the
# folder and the first one's process, and exits non-zero; reading the store (prefs dump) still works.
# Once the first has ended, the folder is free again.
#   SecondCopy.sh REELPLAY WORK_DIR SCRIPT
set -u
source "$(dirname "${BASH_SOURCE[0]}")/WaitForShot.sh"
reelplay=$1 work=$2 script=$3
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
export SDL_AUDIODRIVER=dummy
"$reelplay" --headless --script "$script" --data-dir data 2>first.txt &
pid=$!
wait_for_shot screenshots/started.png "$pid" first.txt
"$reelplay" --headless --frames 5 --data-dir data 2>second.txt
rc=$?
status=0
if [[ $rc -ne 1 ]]; then
  echo "the second copy should have been refused with exit code 1, got $rc"; cat second.txt; status=1
elif ! grep -q "another copy of the game (process $pid) is using the data folder 'data'" second.txt; then
  echo "the second copy's refusal does not name the folder and the first copy:"; cat second.txt; status=1
fi
if ! "$reelplay" prefs dump --data-dir data >dump.txt 2>dump-errors.txt; then
  echo "prefs dump failed while the game ran:"; cat dump-errors.txt; status=1
fi
kill -TERM "$pid"
wait "$pid"
if ! "$reelplay" --headless --frames 5 --data-dir data 2>third.txt; then
  echo "the folder stayed held after the first copy ended:"; cat third.txt; status=1
fi
exit $status
