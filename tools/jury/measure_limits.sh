#!/usr/bin/env bash
# How long vc-jury make takes past its time limit: solves the complements of
# the twelve DIMACS clique graphs (as measure.sh does) and any further graph
# files as they are, with each solver forced and auto, at each time limit,
# one run at a time, and prints one row a run that was not proven in time:
# the limit, the wall-clock seconds of the whole run (reading the graph and
# starting the process included) and how far past the limit that is. The
# run fails when any is more than a second past its limit.
#
#   GRAPHS=DIR tools/jury/measure_limits.sh [build directory]
#
# GRAPHS, the folder of the twelve graphs, must be given. LIMITS (default
# "1 5"), SOLVERS (default "auto dense cliquer cbc"), WEIGHTINGS (default
# "unit random:1:1:10", as --weights takes them) and EXTRA (graph files
# solved without --complement, such as large sparse graphs; default none)
# change what it does.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build}"
tool="$build/vc-jury"
graphs="${GRAPHS:?GRAPHS=DIR names the folder of the twelve DIMACS graphs}"
limits=(${LIMITS:-1 5})
solvers=(${SOLVERS:-auto dense cliquer cbc})
weightings=(${WEIGHTINGS:-unit random:1:1:10})
extra=(${EXTRA:-})
[[ -x "$tool" ]] || { echo "no $tool: build it first (cmake --build --preset default)" >&2; exit 2; }

names=(hamming6-4.clq c-fat200-1.clq brock200_1.clq brock200_4.clq san200_0.7_1.clq johnson16-2-4.clq
       keller4.clq hamming8-4.clq p_hat300-1.clq MANN_a27.clq san1000.clq.gz p_hat1500-1.clq.gz)
runs=()
for name in "${names[@]}"; do runs+=("$graphs/$name|--complement"); done
for file in "${extra[@]}"; do runs+=("$file|"); done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

now() { date +%s.%N; }

echo "| graph | weights | solver | limit s | wall s | past the limit s | bounds |"
echo "|---|---|---|---:|---:|---:|---|"
count=0 late=0 worst=0
for run in "${runs[@]}"; do
  file="${run%|*}"
  flags=(${run#*|})
  for weights in "${weightings[@]}"; do
    for solver in "${solvers[@]}"; do
      for limit in "${limits[@]}"; do
        code=0
        start="$(now)"
        report="$("$tool" make --graph "$file" "${flags[@]}" --weights "$weights" --out "$work/out" \
          --solver "$solver" --time-limit "$limit" --quiet 2>&1)" || code=$?
        end="$(now)"
        rm -rf "$work/out"
        [[ "$code" == 3 ]] || continue
        count=$((count + 1))
        read -r wall past <<< "$(awk -v s="$start" -v e="$end" -v l="$limit" \
          'BEGIN { printf "%.2f %.2f\n", e - s, e - s - l }')"
        if awk -v p="$past" -v w="$worst" 'BEGIN { exit !(p > w) }'; then worst="$past"; fi
        if awk -v p="$past" 'BEGIN { exit !(p > 1) }'; then late=$((late + 1)); fi
        bounds="$(sed -E 's/.*optimum between ([0-9-]+) and ([0-9-]+)/\1..\2/' <<< "$report")"
        short="$(basename "$file")"
        echo "| ${short%%.clq*} | $weights | $solver | $limit | $wall | $past | $bounds |"
      done
    done
  done
done
echo
echo "$count runs not proven in time; the most past the limit: $worst s; more than 1 s past: $late"
[[ "$late" == 0 ]]
