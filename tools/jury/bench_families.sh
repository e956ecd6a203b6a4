#!/usr/bin/env bash
# Generates, with vc-jury generate and fixed seeds, an instance of every
# family at each size, unit weights and weights 1..1000 (the traps with
# their own), solves each with vc-jury make one at a time, has the check
# accept the files it wrote, and prints one table row an instance: the
# family, N, M, the weights, the seconds and solver, or ">LIMIT (L..U)" with
# the bounds when not proven.
#
#   tools/jury/bench_families.sh [build directory]
#
# SIZES (default "1000 5000 20000 32767"), TIME_LIMIT (default 60), SOLVER
# (default auto), FAMILIES (a list of the family names below; default all)
# SEED (default 1), CONFIG (a file of the solver's tuning, make's
# --solver-config) and SOLVER_OPTIONS ("key=value ...", each a make
# --solver-option) change what it does; the tuning is printed above the
# table. The build directory must hold
# vc-jury and check; JURY names another vc-jury to solve with (a build of
# an older version, say), whose generate is not used.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build}"
generator="$build/vc-jury"
solver_tool="${JURY:-$generator}"
check="$build/check"
sizes=(${SIZES:-1000 5000 20000 32767})
limit="${TIME_LIMIT:-60}"
solver="${SOLVER:-auto}"
seed="${SEED:-1}"
families=(${FAMILIES:-tree forest bipartite grid strip planted random3 random5 geometric degree-trap weight-trap ratio-trap matching-trap})
for program in "$generator" "$solver_tool" "$check"; do
  [[ -x "$program" ]] || { echo "no $program: build it first (cmake --build --preset default)" >&2; exit 2; }
done

tuning=()
[[ -n "${CONFIG:-}" ]] && tuning+=(--solver-config "$CONFIG")
for option in ${SOLVER_OPTIONS:-}; do tuning+=(--solver-option "$option"); done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# shellcheck source=family_specs.sh
. "$here/family_specs.sh"

echo "tuning: ${CONFIG:+CONFIG=$CONFIG }SOLVER_OPTIONS=\"${SOLVER_OPTIONS:-}\""
echo
echo "| instance | N | M | weights | seconds | solver |"
echo "|---|---:|---:|---|---:|---|"
for n in "${sizes[@]}"; do
  for family in "${families[@]}"; do
    base="$(spec "$family" "$n")"
    case "$family" in *-trap) weightings=(own) ;; *) weightings=(unit 1..1000) ;; esac
    for weights in "${weightings[@]}"; do
      full="$base"
      [[ "$weights" == 1..1000 ]] && full="$base,w=1..1000"
      "$generator" generate "$full" --seed "$seed" --out "$work/g.txt" > /dev/null
      read -r vertices edges < "$work/g.txt"
      code=0
      report="$("$solver_tool" make --graph "$work/g.txt" --out "$work/t" --time-limit "$limit" --solver "$solver" "${tuning[@]}" 2>&1)" || code=$?
      if [[ $code -eq 0 ]]; then
        "$check" "$work/t/input.txt" "$work/t/output.txt" "$work/t/answer.txt" > /dev/null 2>&1 ||
          { echo "the check refuses the files of $full" >&2; exit 1; }
        cell="$(sed -E 's/.*\(([^,]*), ([0-9.]+) s\)$/\2|\1/' <<< "$report")"
      elif [[ $code -eq 3 ]]; then
        cell="$(sed -E 's/.*between ([0-9]+) and ([0-9]+)$/>'"$limit"' (\1..\2)|-/' <<< "$report")"
      else
        echo "vc-jury make failed on $full: $report" >&2
        exit 1
      fi
      rm -rf "$work/t"
      echo "| $base | $vertices | $edges | $weights | ${cell%|*} | ${cell#*|} |"
    done
  done
done
