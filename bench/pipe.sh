#!/usr/bin/env bash
# The team output through a pipe: check-kattis reading 100 MB from standard
# input (a pipe from cat, and a file on standard input) against check reading
# the same bytes as a named file. Prints the median wall time of each.
#
#   bench/pipe.sh [work directory]      (needs a Release build in build/)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$source_dir/build}
work=${1:-$(mktemp -d)}
runs=${RUNS:-7}
mkdir -p "$work/feedback"
cd "$work"

# One vertex of weight 0 and no edges, optimum 0; the output lists vertex 1
# fifty million times (100 MB), which is still an accepted answer.
printf '1 0\n0\n' > input.txt
printf '0 1 0 0\n' > answer.txt
printf '0\n' > reference.txt
{ echo 0; yes 1 | head -n 50000000 || true; } > output.txt

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
time_ms() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}
pipe_run() { cat output.txt | "$build/check-kattis" input.txt reference.txt feedback/; }
file_run() { "$build/check-kattis" input.txt reference.txt feedback/ < output.txt; }
check_run() { "$build/check" input.txt output.txt answer.txt; }

code=0; pipe_run || code=$?
[ "$(cat feedback/judgemessage.txt)" = OK ] || { echo "check-kattis did not accept the output" >&2; exit 1; }
printf '%-34s %8s\n' "reading 100 MB ($runs runs)" "median ms"
for name in check_run file_run pipe_run; do
    for _ in $(seq "$runs"); do time_ms "$name"; done | median | xargs printf '%-34s %8s\n' "$name"
done
echo "check-kattis exit code on the pipe: $code (42 is accepted)"
