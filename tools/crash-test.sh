#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments while autoplay plays, N times,
# and checks after every kill that nothing was lost:
#   - saves.json reads (whole hex digits of a complete save record),
#   - no saves.json.corrupt-* file appeared (the game sets aside a save it cannot read),
#   - progress (tasks solved over every category) never went back by more than
#     the one level in play.
# Each run starts on a fresh data folder; after a kill the game restarts on the
# same folder and goes on from its save; a run that finishes starts a new folder.
# Usage: tools/crash-test.sh [N]   (PQ_EXE names the program, default build/release/picture-quiz;
#        CRASH_JOBS=K shares the N kills among K runs side by side, each on folders of its own)
# Prints "N kills, 0 bad saves, 0 levels lost", or the first failure and keeps its folder.
set -uo pipefail

kills=${1:-100}
exe=${PQ_EXE:-build/release/picture-quiz}
[ -x "$exe" ] || { echo "crash-test: $exe is not built (make build-release)" >&2; exit 2; }
jobs=${CRASH_JOBS:-1}

if [ "$jobs" -gt 1 ]; then
  results=$(mktemp -d "${TMPDIR:-/tmp}/pq-crash-jobs-XXXXXX")
  for ((j = 0; j < jobs; j++)); do
    share=$(( kills / jobs + (j < kills % jobs ? 1 : 0) ))
    CRASH_JOBS=1 "$0" "$share" >"$results/$j.out" 2>"$results/$j.err" &
  done
  failed=0
  for job in $(jobs -p); do wait "$job" || failed=1; done
  total=0 bad=0 lost=0 runs=0
  for ((j = 0; j < jobs; j++)); do
    cat "$results/$j.err" >&2
    read -r k _ b _ _ l _ <<<"$(head -1 "$results/$j.out")"
    total=$((total + ${k:-0})) bad=$((bad + ${b:-0})) lost=$((lost + ${l:-0}))
    r=$(sed -n 's/.*(\([0-9]*\) runs.*/\1/p' "$results/$j.out")
    runs=$((runs + ${r:-0}))
  done
  rm -rf "$results"
  echo "$total kills, $bad bad saves, $lost levels lost ($runs runs in $jobs side by side)"
  exit $failed
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/pq-crash-XXXXXX")
data="$work/data"

# The save's JSON text, from its hex digits; empty when they are not whole hex.
save_text() {
  local hex
  hex=$(cat "$data/saves.json" 2>/dev/null) || return 1
  [[ $hex =~ ^([0-9A-Fa-f]{2})*$ ]] || return 1
  printf '%b' "$(printf '%s' "$hex" | sed 's/../\\x&/g')"
}

# Tasks solved: currentLevel - 1 summed over the records of the save.
progress() {
  local text=$1 total=0 level
  for level in $(printf '%s' "$text" | grep -o '"currentLevel":-\{0,1\}[0-9]*' | cut -d: -f2); do
    total=$((total + level - 1))
  done
  echo "$total"
}

fail() {
  echo "crash-test: kill $done_kills: $1; data folder kept: $data" >&2
  echo "$done_kills kills, $bad_saves bad saves, $lost levels lost"
  exit 1
}

# How long a whole run takes from a fresh folder, so kills spread over all of it.
start=$(date +%s%N)
"$exe" autoplay --data-dir "$data" >/dev/null 2>&1
run_ms=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$run_ms" -gt 0 ] || run_ms=1
rm -rf "$data"

done_kills=0 bad_saves=0 lost=0 best=0 runs=1
while [ "$done_kills" -lt "$kills" ]; do
  "$exe" autoplay --data-dir "$data" >/dev/null 2>&1 &
  pid=$!
  wait_ms=$(( (RANDOM * 32768 + RANDOM) % run_ms ))
  sleep "$(printf '%d.%03d' $((wait_ms / 1000)) $((wait_ms % 1000)))"
  if kill -KILL "$pid" 2>/dev/null; then
    wait "$pid" 2>/dev/null
    done_kills=$((done_kills + 1))
  else
    # The run finished before the kill: the next one starts from nothing.
    wait "$pid" 2>/dev/null
    rm -rf "$data"
    best=0
    runs=$((runs + 1))
    continue
  fi
  if compgen -G "$data/saves.json.corrupt-*" >/dev/null; then
    bad_saves=$((bad_saves + 1))
    fail "a save was set aside as unreadable"
  fi
  [ -e "$data/saves.json" ] || continue
  if ! text=$(save_text) || [[ $text != '{"coinsCount":'*']}' ]]; then
    bad_saves=$((bad_saves + 1))
    fail "saves.json does not read"
  fi
  now=$(progress "$text")
  if [ "$now" -lt $((best - 1)) ]; then
    lost=$((lost + best - 1 - now))
    fail "progress went back from $best to $now tasks"
  fi
  [ "$now" -gt "$best" ] && best=$now
done

echo "$done_kills kills, $bad_saves bad saves, $lost levels lost ($runs runs, a whole run takes ${run_ms} ms)"
rm -rf "$work"
