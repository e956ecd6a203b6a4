#!/usr/bin/env bash
# Fuzzes the whole check under the address and undefined-behaviour
# sanitizers for a bounded time: FUZZ_SECONDS, 60 unless set, in FUZZ_JOBS
# processes at once (up to 4, as the machine has cores). Any finding (a
# sanitizer report, a crash, a report that breaks the check's own rules, a
# hang, a leak, runaway memory) fails the run; the input that found it is
# left in build-fuzz/fuzz-run/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-$(( $(nproc) < 4 ? $(nproc) : 4 ))}
work=build-fuzz/fuzz-run
# Several processes share the corpus through libFuzzer's fork mode, which
# must still stop at a hang or runaway memory as at a crash.
parallel=()
((jobs > 1)) && parallel=(-fork="$jobs" -ignore_crashes=0 -ignore_timeouts=0 -ignore_ooms=0)

cmake --preset fuzz
cmake --build --preset fuzz --target check_fuzzer number_run_fuzzer

rm -rf "$work"
mkdir -p "$work/corpus" "$work/artifacts"
# New inputs go to the working corpus; the committed seeds stay as they are.
status=0
build-fuzz/check_fuzzer "${parallel[@]}" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
  -dict=fuzz/check.dict -print_final_stats=1 -artifact_prefix="$work/artifacts/" \
  "$work/corpus" fuzz/corpus >"$work/log" 2>&1 || status=$?

# The last progress line counts the executions of all processes.
grep -E '^#[0-9]+:? ' "$work/log" | tail -n 1 || true
if ((status != 0)); then
  tail -n 60 "$work/log"
  echo "fuzzing found a fault (exit code $status); see $work/log and $work/artifacts/" >&2
  exit 1
fi
echo "fuzzing: no finding in ${seconds} s, ${jobs} processes"

# Runs of plain numbers against the exact reader (number_run_fuzzer.cpp):
# NUMBER_RUN_SECONDS, 30 unless set, in one process.
run_seconds=${NUMBER_RUN_SECONDS:-30}
mkdir -p "$work/number-run-corpus"
status=0
build-fuzz/number_run_fuzzer \
  -max_total_time="$run_seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
  -print_final_stats=1 -artifact_prefix="$work/artifacts/" \
  "$work/number-run-corpus" fuzz/number_run_corpus >"$work/number-run.log" 2>&1 || status=$?
if ((status != 0)); then
  tail -n 60 "$work/number-run.log"
  echo "fuzzing runs of numbers found a fault (exit code $status); see $work/number-run.log and $work/artifacts/" >&2
  exit 1
fi
echo "fuzzing runs of numbers: no finding in ${run_seconds} s"
