# Sourced by the e2e scripts that act on a running game once its script reaches a point.
# wait_for_shot FILE PID LOG: waits up to a minute for the game (process PID) to have written the PNG FILE
# whole (it ends with the PNG trailer). When it does not come, kills the game, prints LOG and exits 1.
wait_for_shot() {
  local file=$1 pid=$2 log=$3
  whole() { [[ -f $file && $(tail -c 8 "$file" | od -An -tx1 | tr -d ' \n') == 49454e44ae426082 ]]; }
  for _ in $(seq 1200); do
    whole && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  whole && return 0
  kill -KILL "$pid" 2>/dev/null
  echo "the game never took $file"; cat "$log"; exit 1
}
