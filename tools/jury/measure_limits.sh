#!/usr/bin/env bash
# How long vc-jury make takes past its time limit: solves the complements of
# the twelve DIMACS clique graphs (as measure.sh does), any further graph
# files as they are and instances of vc-jury generate, with each solver
# forced and auto, at each time limit, one run at a time, and prints one row
# a run that was not proven in time: the graph's N and M, the limit, the
# wall-clock seconds of the whole run (reading the graph and starting the
# process included), how far past the limit that is and the bounds. The run
# fails when any is more than a second past its limit, or when its bounds
# leave out an optimum that another run of the same instance proved.
#
#   GRAPHS=DIR tools/jury/measure_limits.sh [build directory]
#
# GRAPHS, the folder of the twelve graphs, must be given unless EXTRA or
# FAMILIES names something to solve. LIMITS (default "1 5"), SOLVERS
# (default "auto dense cliquer cbc"), WEIGHTINGS (default "unit
# random:1:1:10", as --weights takes them; not for FAMILIES), EXTRA (graph
# files solved without --complement, such as large sparse graphs; default
# none), FORMAT (the --format of the EXTRA files; default sniffed), FAMILIES
# (family strings as vc-jury generate takes them, "random:n=5000,deg=5,w=1..1000"
# say, each solved with the weights it makes; default none) and SEED (of
# the generated instances; default 1) change what it does.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build}"
tool="$build/vc-jury"
graphs="${GRAPHS:-}"
limits=(${LIMITS:-1 5})
solvers=(${SOLVERS:-auto dense cliquer cbc})
weightings=(${WEIGHTINGS:-unit random:1:1:10})
extra=(${EXTRA:-})
format="${FORMAT:-}"
families=(${FAMILIES:-})
seed="${SEED:-1}"
[[ -n "$graphs" || ${#extra[@]} -gt 0 || ${#families[@]} -gt 0 ]] ||
  { echo "GRAPHS=DIR names the folder of the twelve DIMACS graphs (or give EXTRA or FAMILIES)" >&2; exit 2; }
[[ -x "$tool" ]] || { echo "no $tool: build it first (cmake --build --preset default)" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One run a line: the graph file, its name in the table, the flags of make
# (a comma between two) and the weightings (a comma between two).
all_weightings="$(IFS=,; echo "${weightings[*]}")"
names=(hamming6-4.clq c-fat200-1.clq brock200_1.clq brock200_4.clq san200_0.7_1.clq johnson16-2-4.clq
       keller4.clq hamming8-4.clq p_hat300-1.clq MANN_a27.clq san1000.clq.gz p_hat1500-1.clq.gz)
runs=()
if [[ -n "$graphs" ]]; then
  for name in "${names[@]}"; do runs+=("$graphs/$name|${name%%.clq*}|--complement|$all_weightings"); done
fi
for file in "${extra[@]}"; do
  short="$(basename "$file")"
  runs+=("$file|${short%%.*}|${format:+--format,$format}|$all_weightings")
done
index=0
for family in "${families[@]}"; do
  index=$((index + 1))
  "$tool" generate "$family" --seed "$seed" --out "$work/family$index.txt" > /dev/null
  weights=unit
  [[ "$family" == *,w=* ]] && weights="${family##*,w=}"
  runs+=("$work/family$index.txt|${family%,w=*} seed $seed||$weights")
done

# N and M of the graph make solves: from the first line of DIMACS ("p edge
# N M"), PACE ("p td N M") or the problem's format ("N M"), the complement's
# M for --complement.
size() {
  local file="$1" flags="$2" header
  header="$( (gzip -cdf "$file" || true) | awk '{ sub(/\r$/, "") } $1 == "p" { print $3, $4; exit } $1 != "c" { print $1, $2; exit }')"
  if [[ "$flags" == *--complement* ]]; then
    awk -v h="$header" 'BEGIN { split(h, a, " "); printf "%d %d\n", a[1], a[1] * (a[1] - 1) / 2 - a[2] }'
  else
    echo "$header"
  fi
}

now() { date +%s.%N; }

echo "| graph | N | M | weights | solver | limit s | wall s | past the limit s | bounds |"
echo "|---|---:|---:|---|---|---:|---:|---:|---|"
count=0 late=0 worst=0 wrong=0
declare -A optimum
rows=()
for run in "${runs[@]}"; do
  IFS='|' read -r file short flag_list weight_list <<< "$run"
  IFS=, read -r -a flags <<< "$flag_list"
  IFS=, read -r -a run_weightings <<< "$weight_list"
  read -r vertices edges <<< "$(size "$file" "$flag_list")"
  for weights in "${run_weightings[@]}"; do
    weight_flags=(--weights "$weights")
    [[ "$file" == "$work"/* ]] && weight_flags=()  # generated: its own weights
    for solver in "${solvers[@]}"; do
      for limit in "${limits[@]}"; do
        code=0
        start="$(now)"
        report="$("$tool" make --graph "$file" "${flags[@]}" "${weight_flags[@]}" --out "$work/out" \
          --solver "$solver" --time-limit "$limit" --quiet 2>&1)" || code=$?
        end="$(now)"
        if [[ "$code" == 0 ]]; then
          optimum["$file|$weights"]="$(awk '{ print $1; exit }' "$work/out/answer.txt")"
        fi
        rm -rf "$work/out"
        [[ "$code" == 3 ]] || continue
        count=$((count + 1))
        read -r wall past <<< "$(awk -v s="$start" -v e="$end" -v l="$limit" \
          'BEGIN { printf "%.2f %.2f\n", e - s, e - s - l }')"
        if awk -v p="$past" -v w="$worst" 'BEGIN { exit !(p > w) }'; then worst="$past"; fi
        if awk -v p="$past" 'BEGIN { exit !(p > 1) }'; then late=$((late + 1)); fi
        bounds="$(sed -E 's/.*optimum between ([0-9-]+) and ([0-9-]+)/\1..\2/' <<< "$report")"
        rows+=("$file|$weights|$bounds")
        echo "| $short | $vertices | $edges | $weights | $solver | $limit | $wall | $past | $bounds |"
      done
    done
  done
done
# Every run's bounds against the optimum another run of the instance proved.
for row in "${rows[@]}"; do
  IFS='|' read -r file weights bounds <<< "$row"
  best="${optimum["$file|$weights"]:-}"
  [[ -n "$best" ]] || continue
  if ! awk -v b="$bounds" -v o="$best" 'BEGIN { split(b, a, "[.][.]"); exit !(a[1] <= o && o <= a[2]) }'; then
    echo "bounds $bounds leave out the optimum $best of $file with $weights weights" >&2
    wrong=$((wrong + 1))
  fi
done
echo
echo "$count runs not proven in time; the most past the limit: $worst s; more than 1 s past: $late;" \
  "bounds that leave out a proven optimum: $wrong"
[[ "$late" == 0 && "$wrong" == 0 ]]
