#!/usr/bin/env bash
# Solves every graph file of a folder (DIMACS, PACE or the input format, as
# make reads them; .md and .txt files left out) with vc-jury make, one at a
# time, has the check accept the files it wrote, and prints one table row a
# graph: its name, N, M, the seconds and solver, or ">LIMIT (L..U)" with the
# bounds when not proven (N and M then from the file's p line).
#
#   tools/jury/bench_graphs.sh DIR [build directory]
#
# TIME_LIMIT (default 60), SOLVER (default auto) and WEIGHTS (default: the
# file's own) change what it does; the build directory must hold vc-jury
# and check.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
folder="${1:?usage: bench_graphs.sh DIR [build directory]}"
build="${2:-$here/../../build}"
limit="${TIME_LIMIT:-60}"
solver="${SOLVER:-auto}"
weights=()
[[ -n "${WEIGHTS:-}" ]] && weights=(--weights "$WEIGHTS")
for program in "$build/vc-jury" "$build/check"; do
  [[ -x "$program" ]] || { echo "no $program: build it first (cmake --build --preset default)" >&2; exit 2; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "| graph | N | M | seconds | solver |"
echo "|---|---:|---:|---:|---|"
for file in "$folder"/*; do
  case "$file" in *.md|*.txt) continue ;; esac
  [[ -f "$file" ]] || continue
  code=0
  report="$("$build/vc-jury" make --graph "$file" "${weights[@]}" --out "$work/t" --time-limit "$limit" \
            --solver "$solver" --quiet 2>&1)" || code=$?
  if [[ $code -eq 0 ]]; then
    "$build/check" "$work/t/input.txt" "$work/t/output.txt" "$work/t/answer.txt" > /dev/null 2>&1 ||
      { echo "the check refuses the files of $file" >&2; exit 1; }
    read -r vertices edges < "$work/t/input.txt"
    cell="$(sed -E 's/.*\(([^,]*), ([0-9.]+) s\)$/\2|\1/' <<< "$report")"
  elif [[ $code -eq 3 ]]; then
    # N and M as the p line gives them (M may count an edge twice).
    read -r vertices edges < <(zcat -f "$file" | awk '/^p /{print $3, $4; exit}') || { vertices=-; edges=-; }
    cell="$(sed -E 's/.*between ([0-9]+) and ([0-9]+)$/>'"$limit"' (\1..\2)|-/' <<< "$report")"
  else
    echo "vc-jury make failed on $file: $report" >&2
    exit 1
  fi
  rm -rf "$work/t"
  echo "| $(basename "$file") | $vertices | $edges | ${cell%|*} | ${cell#*|} |"
done
