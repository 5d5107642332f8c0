#!/usr/bin/env bash
# Runs every libFuzzer target of build-fuzz/ for SECONDS each, JOBS at a time, from a copy of its seed
# corpus (fuzz/corpus/<name>/; what a run finds stays in build-fuzz/corpus/). Prints the executions each
# reached; a crash leaves its input in build-fuzz/artifacts/ and fails the run.
#   scripts/fuzz.sh SECONDS JOBS [TARGET...]
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
jobs=${2:-1}
shift 2 || shift $#
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for binary in build-fuzz/fuzz/fuzz_*; do targets+=("${binary##*/fuzz_}"); done
fi

# Content and texts must be able to nest as deep as a file that overflowed a stack once (60 KB).
max_len() {
  case "$1" in
    content | languages) echo 65536 ;;
    *) echo 4096 ;;
  esac
}

run_one() {
  local name=$1
  local corpus=build-fuzz/corpus/$name
  mkdir -p "$corpus" build-fuzz/artifacts build-fuzz/logs
  cp -n fuzz/corpus/"$name"/* "$corpus"/ 2>/dev/null
  build-fuzz/fuzz/fuzz_"$name" "$corpus" -max_total_time="$seconds" -max_len="$(max_len "$name")" -timeout=10 \
    -print_final_stats=1 -artifact_prefix=build-fuzz/artifacts/"$name"- >build-fuzz/logs/"$name".log 2>&1
  local status=$?
  local executions
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' build-fuzz/logs/"$name".log)
  if [ $status -eq 0 ]; then
    printf '%-14s %12s executions in %s s\n' "$name" "${executions:-?}" "$seconds"
  else
    printf '%-14s FAILED (status %s); see build-fuzz/logs/%s.log\n' "$name" "$status" "$name"
    grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error)' build-fuzz/logs/"$name".log | head -5
  fi
  return $status
}

failed=0
running=0
pids=()
for name in "${targets[@]}"; do
  run_one "$name" &
  pids+=($!)
  running=$((running + 1))
  if [ $running -ge "$jobs" ]; then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
    running=$((running - 1))
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
exit $failed
