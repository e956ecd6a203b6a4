#!/usr/bin/env bash
# The benchmark: builds a Release check (preset bench), writes the instances
# into a work directory outside the source tree, and measures check,
# `LC_ALL=C wc -w` and `cat` on the same output and answer files:
#   - the median wall time over several runs (RUNS, default 11, on large;
#     three times as many on the others), check, wc and cat taking turns,
#   - the peak resident memory (GNU time, %M),
#   - the instruction count (valgrind's callgrind),
# then the ratios, the instructions per integer token, and the goals.
#
#   bench/run.sh [work directory]      (default /tmp/check-bench)
#   CHECK=/path/to/check bench/run.sh  measures that build of check instead
#   (build-bench/check-portable is check with the portable token reader only)
set -euo pipefail
export LC_ALL=C

source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-/tmp/check-bench}
runs=${RUNS:-11}
mkdir -p "$work"
work=$(cd "$work" && pwd)
case "$work/" in
  "$source_dir"/*) echo "run.sh: the work directory must lie outside $source_dir" >&2; exit 2 ;;
esac
for tool in valgrind /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "run.sh: $tool is missing (packages valgrind, time)" >&2; exit 2; }
done

echo "== building (preset bench)" >&2
cmake --preset bench >"$work/build.log" 2>&1 &&
  cmake --build --preset bench >>"$work/build.log" 2>&1 ||
  { cat "$work/build.log" >&2; exit 1; }
# CHECK=<path> measures another build of check (an older one, say) instead.
check=${CHECK:-$source_dir/build-bench/check}

echo "== writing the instances into $work" >&2
"$source_dir/build-bench/bench_generate" "$work"

instances=(small realistic realistic-doubled large)

# Each measured command runs with its standard output dropped and its
# standard error kept in $work/last.err.
quiet() { "$@" >/dev/null 2>"$work/last.err"; }

now_us() { local t=$EPOCHREALTIME; echo "${t/./}"; }

# Median wall times in microseconds of check_cmd, wc_cmd and cat_cmd, after
# one warm-up run of each. The runs alternate, so that all three commands
# meet the same load on a busy machine.
median_walls() {
  local i start check_times=() wc_times=() cat_times=()
  quiet "${check_cmd[@]}"
  quiet "${wc_cmd[@]}"
  quiet "${cat_cmd[@]}"
  for ((i = 0; i < $1; i++)); do
    start=$(now_us)
    quiet "${check_cmd[@]}"
    check_times+=($(($(now_us) - start)))
    start=$(now_us)
    quiet "${wc_cmd[@]}"
    wc_times+=($(($(now_us) - start)))
    start=$(now_us)
    quiet "${cat_cmd[@]}"
    cat_times+=($(($(now_us) - start)))
  done
  echo "$(median "${check_times[@]}") $(median "${wc_times[@]}") $(median "${cat_times[@]}")"
}
median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }

peak_kib() {
  quiet /usr/bin/time -f %M -o "$work/time.out" "$@"
  tail -n 1 "$work/time.out"
}

instructions() {
  local out=$work/callgrind.out
  rm -f "$out"
  quiet valgrind --tool=callgrind --callgrind-out-file="$out" --log-file="$work/valgrind.log" "$@" ||
    { cat "$work/valgrind.log" >&2; exit 1; }
  sed -n 's/^summary: *//p' "$out"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

declare -A wall_check wall_wc wall_cat rss_check rss_wc ir_check ir_wc tokens answer_bytes
for name in "${instances[@]}"; do
  dir=$work/$name
  echo "== measuring $name" >&2
  check_cmd=("$check" "$dir/input.txt" "$dir/output.txt" "$dir/answer.txt")
  wc_cmd=(wc -w "$dir/output.txt" "$dir/answer.txt")
  cat_cmd=(cat "$dir/output.txt" "$dir/answer.txt")
  if ! quiet "${check_cmd[@]}" || [[ $(cat "$work/last.err") != $'ok  \r' ]]; then
    echo "run.sh: check did not accept $name:" >&2
    cat "$work/last.err" >&2
    exit 1
  fi
  tokens[$name]=$(cat "$dir/output.txt" "$dir/answer.txt" | wc -w)
  answer_bytes[$name]=$(stat -c %s "$dir/answer.txt")
  # The smaller instances take a few milliseconds: more runs cost little.
  [[ $name == large ]] && n=$runs || n=$((3 * runs))
  read -r "wall_check[$name]" "wall_wc[$name]" "wall_cat[$name]" < <(median_walls "$n")
  rss_check[$name]=$(peak_kib "${check_cmd[@]}")
  rss_wc[$name]=$(peak_kib "${wc_cmd[@]}")
  ir_check[$name]=$(instructions "${check_cmd[@]}")
  ir_wc[$name]=$(instructions "${wc_cmd[@]}")
done

echo
echo "check against LC_ALL=C wc -w and cat on the same output and answer files; $(nproc) cores;"
echo "wall: median of $((3 * runs)) runs ($runs on large), check, wc and cat taking turns"
echo
printf '| %-17s | %10s | %11s | %11s | %9s | %6s | %7s | %9s | %9s | %6s | %13s | %13s | %6s | %9s |\n' \
  instance tokens "check ms" "wc ms" "cat ms" "/wc" "/cat" "check KiB" "wc KiB" ratio "check Ir" "wc Ir" ratio "Ir/token"
printf '|%s|\n' "-------------------|------------|-------------|-------------|-----------|--------|---------|-----------|-----------|--------|---------------|---------------|--------|-----------"
for name in "${instances[@]}"; do
  printf '| %-17s | %10d | %11.2f | %11.2f | %9.2f | %6s | %7s | %9d | %9d | %6s | %13d | %13d | %6s | %9.1f |\n' \
    "$name" "${tokens[$name]}" \
    "$(awk -v t="${wall_check[$name]}" 'BEGIN { print t / 1000 }')" \
    "$(awk -v t="${wall_wc[$name]}" 'BEGIN { print t / 1000 }')" \
    "$(awk -v t="${wall_cat[$name]}" 'BEGIN { print t / 1000 }')" \
    "$(ratio "${wall_check[$name]}" "${wall_wc[$name]}")" \
    "$(ratio "${wall_check[$name]}" "${wall_cat[$name]}")" \
    "${rss_check[$name]}" "${rss_wc[$name]}" "$(ratio "${rss_check[$name]}" "${rss_wc[$name]}")" \
    "${ir_check[$name]}" "${ir_wc[$name]}" "$(ratio "${ir_check[$name]}" "${ir_wc[$name]}")" \
    "$(ratio "${ir_check[$name]}" "${tokens[$name]}")"
done

echo
echo "goals"
missed=0
goal() {  # goal <description> <value> <op> <limit>
  local verdict=met
  awk -v v="$2" -v l="$4" "BEGIN { exit !(v $3 l) }" || { verdict=MISSED; missed=$((missed + 1)); }
  printf '  %-58s %14s %s %-14s %s\n' "$1" "$2" "$3" "$4" "$verdict"
}
goal "realistic: instructions per token" "$(ratio "${ir_check[realistic]}" "${tokens[realistic]}")" "<=" 25
goal "large: instructions per token" "$(ratio "${ir_check[large]}" "${tokens[large]}")" "<=" 100
goal "large: wall time / cat" "$(ratio "${wall_check[large]}" "${wall_cat[large]}")" "<=" 6
goal "large: wall time / wc -w" "$(ratio "${wall_check[large]}" "${wall_wc[large]}")" "<=" 0.35
goal "realistic: wall time / wc -w" "$(ratio "${wall_check[realistic]}" "${wall_wc[realistic]}")" "<=" 0.5
goal "small: instructions for the whole run" "${ir_check[small]}" "<=" 79453
goal "large: peak KiB (limit 0.6 x answer + 8 MiB)" "${rss_check[large]}" "<=" \
  "$(awk -v b="${answer_bytes[large]}" 'BEGIN { printf "%d", (0.6 * b + 8 * 1048576) / 1024 }')"
goal "doubled / realistic: wall time" \
  "$(ratio "${wall_check[realistic-doubled]}" "${wall_check[realistic]}")" "<=" 2
goal "doubled / realistic: peak memory" \
  "$(ratio "${rss_check[realistic-doubled]}" "${rss_check[realistic]}")" "<=" 2
goal "doubled / realistic: instructions" \
  "$(ratio "${ir_check[realistic-doubled]}" "${ir_check[realistic]}")" "<=" 2
echo
if ((missed)); then echo "$missed goal(s) missed"; else echo "all goals met"; fi
