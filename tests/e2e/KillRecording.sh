#!/usr/bin/env bash
# A recording killed mid-run (SIGKILL: no handler runs, nothing is closed) keeps what was recorded up to
# about its last second: the file at the recording's name plays, with at least the first second.
#   KillRecording.sh REELPLAY WORK_DIR SCRIPT
set -u
source "$(dirname "${BASH_SOURCE[0]}")/WaitForShot.sh"
reelplay=$1 work=$2 script=$3
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
export SDL_AUDIODRIVER=dummy
"$reelplay" --headless --script "$script" --data-dir data --record run.mp4 2>run.txt &
pid=$!
wait_for_shot screenshots/recorded.png "$pid" run.txt
sleep 0.5
kill -KILL "$pid"
wait "$pid" 2>/dev/null
frames=$(ffprobe -v error -select_streams v -count_frames -show_entries stream=nb_read_frames -of csv=p=0 run.mp4 2>probe.txt)
if [[ ! $frames =~ ^[0-9]+$ ]] || ((frames < 60)); then
  echo "the killed recording does not play its first second: '$frames' pictures"; cat probe.txt; exit 1
fi
echo "the killed recording plays $frames pictures"
