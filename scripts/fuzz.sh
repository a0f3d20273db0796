#!/usr/bin/env bash
# Builds the fuzzers with clang (AddressSanitizer, UndefinedBehaviorSanitizer,
# libFuzzer) and runs each for a bounded time.
#   scripts/fuzz.sh [seconds-per-fuzzer]     default 60; CI runs a short smoke pass
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build-fuzz
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake --preset fuzz -B "$build" >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target fuzzers
shopt -s nullglob
status=0
for fuzzer in "$build"/fuzzers/*; do
  name=$(basename "$fuzzer")
  corpus="fuzz/corpus/$name"
  work="$build/corpus/$name"
  mkdir -p "$work"
  echo "== $name: ${seconds}s"
  seeds=()
  [ -d "$corpus" ] && seeds=("$corpus")
  if ! "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="$build/$name-" -print_final_stats=0 "$work" "${seeds[@]}" 2> "$build/$name.log"; then
    status=1
    tail -40 "$build/$name.log"
    echo "== $name FAILED (reproducer: $build/$name-crash-*)"
  fi
done
exit $status
