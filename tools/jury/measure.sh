#!/usr/bin/env bash
# Solves the complements of the twelve DIMACS clique graphs with vc-jury
# make, under each weighting, with each solver forced or auto, and prints
# one table row a graph and weighting: N, edges, the optimum and the seconds
# each solver took (">60" when it did not finish in the time limit, with the
# bounds it had). Every test written is then judged by check (the cover in
# output.txt against the optimum in answer.txt), and the row says how many
# check accepted. With unit weights the optimum must be N - omega, the
# published clique number; a mismatch, two solvers that prove different
# optima, or a test check does not accept, fails the run.
#
#   GRAPHS=DIR tools/jury/measure.sh [build directory]
#
# GRAPHS, the folder that holds the twelve graphs (DIMACS names, the two
# largest gzip-compressed), must be given. SOLVERS (default "auto"),
# WEIGHTINGS (default "unit random:1:1:10 random:2:1:1000 random:3:1:13
# mod:200"), TIME_LIMIT (default 10) and JOBS (solves at once, default 1)
# change what it does. A weighting is one --weights takes, or mod:K: vertex
# i weighs (i mod K) + 1, given to the tool as a file of weights.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build}"
tool="$build/vc-jury"
checker="$build/check"
graphs="${GRAPHS:?GRAPHS=DIR names the folder of the twelve DIMACS graphs}"
solvers=(${SOLVERS:-auto})
weightings=(${WEIGHTINGS:-unit random:1:1:10 random:2:1:1000 random:3:1:13 mod:200})
limit="${TIME_LIMIT:-10}"
jobs="${JOBS:-1}"
for program in "$tool" "$checker"; do
  [[ -x "$program" ]] || { echo "no $program: build it first (cmake --build --preset default)" >&2; exit 2; }
done

# name and published clique number
instances=(
  "hamming6-4.clq 4" "c-fat200-1.clq 12" "brock200_1.clq 21" "brock200_4.clq 17"
  "san200_0.7_1.clq 30" "johnson16-2-4.clq 8" "keller4.clq 11" "hamming8-4.clq 16"
  "p_hat300-1.clq 8" "MANN_a27.clq 126" "san1000.clq.gz 15" "p_hat1500-1.clq.gz 12"
)

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The vertex count of a DIMACS graph, gzip-compressed or not.
vertices() {
  local file="$1"
  if [[ "$file" == *.gz ]]; then gzip -dc "$file"; else cat "$file"; fi |
    awk '$1 == "p" { print $3; exit }'
}

# One solve: writes the exit code, check's exit code on the test written
# (- when none was) and the tool's report to a file.
solve() {
  local name="$1" weights="$2" solver="$3" key="$4"
  local report code=0 judged=-
  if [[ "$weights" == mod:* ]]; then
    local file="$work/$key.weights" n
    n="$(vertices "$graphs/$name")"
    awk -v n="$n" -v k="${weights#mod:}" 'BEGIN { for (i = 1; i <= n; i++) print (i % k) + 1 }' > "$file"
    weights="$file"
  fi
  report="$("$tool" make --graph "$graphs/$name" --complement --weights "$weights" \
    --out "$work/$key.out" --solver "$solver" --time-limit "$limit" 2>&1)" || code=$?
  if [[ "$code" == 0 ]]; then
    judged=0
    "$checker" "$work/$key.out/input.txt" "$work/$key.out/output.txt" "$work/$key.out/answer.txt" \
      > /dev/null 2>&1 || judged=$?
  fi
  rm -rf "$work/$key.out"
  printf '%s\n%s\n%s\n' "$code" "$judged" "$report" > "$work/$key.result"
}
export -f solve vertices
export tool checker graphs work limit

tasks=()
for entry in "${instances[@]}"; do
  name="${entry% *}"
  for weights in "${weightings[@]}"; do
    for solver in "${solvers[@]}"; do
      tasks+=("$name|$weights|$solver")
    done
  done
done
printf '%s\n' "${tasks[@]}" | xargs -P "$jobs" -I{} bash -c \
  'IFS="|" read -r n w s <<< "{}"; solve "$n" "$w" "$s" "$(echo "$n-$w-$s" | tr ":" "_")"'

# A cell: seconds (and for auto the solver), or >limit with the bounds.
cell() {
  local file="$1" code report
  code="$(head -n 1 "$file")"
  report="$(tail -n +3 "$file")"
  if [[ "$code" == 0 ]]; then
    sed -E 's/.*optimum [0-9-]+ \(([a-z+]+), ([0-9.]+) s\)/\2 \1/' <<< "$report"
  elif [[ "$code" == 3 ]]; then
    sed -E "s/.*optimum between ([0-9-]+) and ([0-9-]+)/>$limit (\1..\2)/" <<< "$report"
  else
    echo "error $code"
  fi
}

header="| graph | weights | N | edges | optimum | N - ω |"
rule="|---|---|---:|---:|---:|---:|"
for solver in "${solvers[@]}"; do
  header+=" $solver s |"
  rule+="---|"
done
header+=" check |"
rule+="---|"
echo "$header"
echo "$rule"
failed=0
for entry in "${instances[@]}"; do
  name="${entry% *}"
  omega="${entry#* }"
  for weights in "${weightings[@]}"; do
    n="" edges="" optimum=""
    cells="" written=0 accepted=0
    for solver in "${solvers[@]}"; do
      file="$work/$(echo "$name-$weights-$solver" | tr ':' '_').result"
      if [[ "$(head -n 1 "$file")" == 0 ]]; then
        line="$(tail -n 1 "$file")"
        n="$(sed -E 's/.*: ([0-9]+) vertices.*/\1/' <<< "$line")"
        edges="$(sed -E 's/.*vertices, ([0-9]+) edges.*/\1/' <<< "$line")"
        found="$(sed -E 's/.*optimum ([0-9-]+) .*/\1/' <<< "$line")"
        if [[ -n "$optimum" && "$found" != "$optimum" ]]; then
          echo "MISMATCH: $name $weights: $solver found $found, another solver $optimum" >&2
          failed=1
        fi
        optimum="$found"
        written=$((written + 1))
        if [[ "$(sed -n 2p "$file")" == 0 ]]; then
          accepted=$((accepted + 1))
        else
          echo "REJECTED: $name $weights: check does not accept the test $solver wrote" >&2
          failed=1
        fi
      fi
      cells+=" $(cell "$file") |"
    done
    expected="-"
    if [[ "$weights" == unit ]]; then
      [[ -n "$n" ]] && expected=$((n - omega))
      if [[ -n "$optimum" && "$optimum" != "$expected" ]]; then
        echo "MISMATCH: $name: optimum $optimum, N - ω = $expected" >&2
        failed=1
      fi
    fi
    short="${name%.gz}"
    echo "| ${short%.clq} | $weights | ${n:--} | ${edges:--} | ${optimum:-not proven} | $expected |$cells $accepted of $written |"
  done
done
exit "$failed"
