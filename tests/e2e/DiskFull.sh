#!/usr/bin/env bash
# A win on a full disk, on a 4 MB file system of its own (a private mount, so it needs root and
# unshare; it is skipped, exit 77, without them). MODE stays-full: the run ends with the win unsaved,
# says so and exits 1, and the next start has no win. MODE room-comes-back: room is made while the
# banner is up; the game saves by itself, the banner goes, and the next start has the win.
#   DiskFull.sh REELPLAY WORK_DIR SCRIPTS_DIR MODE
set -u
reelplay=$1 work=$2 scripts=$3 mode=$4
if [[ ${DISK_FULL_INSIDE:-} != 1 ]]; then
  if [[ $(id -u) -ne 0 ]] || ! command -v unshare >/dev/null || ! unshare --mount true 2>/dev/null; then
    echo "skipped: a private mount needs root and unshare"; exit 77
  fi
  rm -rf "$work" && mkdir -p "$work/data" || exit 1
  DISK_FULL_INSIDE=1 exec unshare --mount --propagation private bash "$0" "$@"
fi
cd "$work" || exit 1
export SDL_AUDIODRIVER=dummy
mount -t tmpfs -o size=4m tmpfs data 2>/dev/null || { echo "skipped: no tmpfs can be mounted here"; exit 77; }
# The game starts on the empty disk; once it is up (ready.png), the disk is filled to the last byte.
fill_when_ready() {
  for _ in $(seq 1200); do
    [[ -f shots/ready.png ]] && break
    kill -0 "$1" 2>/dev/null || return
    sleep 0.02
  done
  head -c 8M /dev/zero >data/filler 2>/dev/null
}
if [[ $mode == stays-full ]]; then
  # The script ends with the banner up: the run must fail and name what is lost.
  printf 'quit\n' | cat "$scripts/win_on_a_full_disk.txt" - >full.txt
  "$reelplay" --headless --script full.txt --data-dir data --screenshot-dir shots 2>run.txt &
  pid=$!
  fill_when_ready "$pid"
  wait "$pid"
  rc=$?
  status=0
  if [[ $rc -ne 1 ]]; then echo "the run with an unsaved win should exit 1, not $rc"; status=1; fi
  grep -q "could not save to .* (the disk is full): they are lost" run.txt ||
    { echo "the run does not say the win was not saved"; status=1; }
  grep -q " done after " run.txt && { echo "the run says it is done"; status=1; }
  rm -f data/filler
  "$reelplay" prefs dump --data-dir data >dump.txt
  grep -q "LAST_GAME_INFO" dump.txt && grep -q "LAST_GAME_INFO.string.111" dump.txt &&
    { echo "the store holds a win the run said was lost"; status=1; }
  [[ $status -eq 0 ]] || cat run.txt
  exit $status
fi
cat "$scripts/win_on_a_full_disk.txt" "$scripts/room_comes_back.txt" >full.txt
"$reelplay" --headless --script full.txt --data-dir data --screenshot-dir shots 2>run.txt &
pid=$!
fill_when_ready "$pid"
for _ in $(seq 1200); do
  [[ -f shots/unsaved.png ]] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
rm -f data/filler
wait "$pid"
rc=$?
status=0
if [[ $rc -ne 0 ]]; then echo "the run should have saved once room came back (exit $rc)"; status=1; fi
"$reelplay" prefs dump --data-dir data >dump.txt
grep -q "LAST_GAME_INFO.string.111" dump.txt || { echo "the next start has no win"; status=1; }
[[ $status -eq 0 ]] || cat run.txt
exit $status
