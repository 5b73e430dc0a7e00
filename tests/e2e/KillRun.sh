#!/usr/bin/env bash
# Runs reelplay on a prepared store with a script, kills it with SIGKILL once the script has taken the
# screenshot MARKER, and checks that the store, dumped afterwards, matches PATTERN (a grep -E regex).
#   KillRun.sh REELPLAY MAKE_PREFS WORK_DIR SCRIPT MARKER PATTERN [KEY TYPE VALUE...]
set -u
source "$(dirname "${BASH_SOURCE[0]}")/WaitForShot.sh"
reelplay=$1 make_prefs=$2 work=$3 script=$4 marker=$5 pattern=$6
shift 6
rm -rf "$work" && mkdir -p "$work/data" && cd "$work" || exit 1
export SDL_AUDIODRIVER=dummy
if [[ $# -gt 0 ]]; then "$make_prefs" data "$@" || { echo "could not prepare the store"; exit 1; }; fi
"$reelplay" --headless --script "$script" --data-dir data 2>run.txt &
pid=$!
wait_for_shot "screenshots/$marker" "$pid" run.txt
kill -KILL "$pid"
wait "$pid" 2>/dev/null
"$reelplay" prefs dump --data-dir data >dump.txt 2>dump-errors.txt || { echo "prefs dump failed"; cat dump-errors.txt; exit 1; }
if ! grep -Eq "$pattern" dump.txt; then
  echo "after the kill the store does not match '$pattern':"; cat dump.txt; exit 1
fi
