#!/usr/bin/env bash
# Line, branch and function coverage of library/, cover_check/ and the POSIX
# files layer reached by running the fuzz target once over a corpus: the
# committed seeds and, when present, what the last .ci/fuzz.sh run found
# (build-fuzz/fuzz-run/corpus), or the directories given as arguments.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-fuzz/coverage
corpora=("$@")
if ((${#corpora[@]} == 0)); then
  corpora=(fuzz/corpus)
  [[ -d build-fuzz/fuzz-run/corpus ]] && corpora+=(build-fuzz/fuzz-run/corpus)
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DCHECK_FUZZ=ON -DCHECK_TESTS=OFF -DCHECK_STATIC=OFF \
  -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping" \
  -DCMAKE_EXE_LINKER_FLAGS="-fprofile-instr-generate" >/dev/null
cmake --build "$build" --target check_fuzzer >/dev/null

rm -f "$build"/*.profraw
LLVM_PROFILE_FILE="$build/run-%p.profraw" "$build/check_fuzzer" -runs=0 "${corpora[@]}" >"$build/run.log" 2>&1
llvm-profdata merge -sparse "$build"/*.profraw -o "$build/fuzz.profdata"
llvm-cov report "$build/check_fuzzer" -instr-profile="$build/fuzz.profdata" \
  library/*.hpp library/check_stream.cpp library/memory.cpp library/startup.cpp library/verdict.cpp \
  platform/posix/platform_posix.cpp platform/posix/posix_calls.hpp cover_check/*.hpp cover_check/*.cpp
