#!/usr/bin/env bash
# Runs every fuzz harness built in BUILD for SECONDS each, one after another.
# Usage: tools/fuzz.sh BUILD SECONDS [HARNESS...]
# New inputs go to BUILD/fuzz-corpus/<name> (the seeds in tests/fuzz/corpus stay as
# they are); a crash, hang or oversized allocation is kept as
# BUILD/fuzz-findings/<name>/crash-…, to be copied to tests/fuzz/regressions/<name>
# once fixed. Prints one line per harness: executions, seconds, findings.
set -uo pipefail

build=${1:?usage: tools/fuzz.sh BUILD SECONDS [HARNESS...]}
seconds=${2:?usage: tools/fuzz.sh BUILD SECONDS [HARNESS...]}
shift 2
here=$(cd "$(dirname "$0")/.." && pwd)
names=("$@")
if [ ${#names[@]} -eq 0 ]; then names=(save cloud prefs settings content picture script promolist reminder); fi

failed=0
for name in "${names[@]}"; do
  program="$build/tests/fuzz/fuzz_$name"
  [ -x "$program" ] || { echo "fuzz: $program is not built" >&2; exit 2; }
  corpus="$build/fuzz-corpus/$name"
  findings="$build/fuzz-findings/$name"
  mkdir -p "$corpus" "$findings"
  log="$build/fuzz-$name.log"
  # Ten seconds on one input is a hang; 1 GB is far beyond what any good input needs.
  "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -malloc_limit_mb=512 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" "$here/tests/fuzz/corpus/$name" >"$log" 2>&1
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
  found=$(find "$findings" -type f | wc -l)
  echo "$name: ${runs:-?} executions in ${took:-$seconds} s, $found finding(s)"
  [ "$found" -eq 0 ] || failed=1
done
exit $failed
