#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer, ASan + UBSan) and runs every target over a copy of its
# seed corpus for a bounded time. Fails on a crash, a leak, a sanitizer report or a slow input.
# FUZZ_SECONDS: time per target (default 30).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-30}
# clang and its libFuzzer runtime, beside what the other builds need.
scripts/deps.sh clang libclang-rt-14-dev
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)"

work=$(mktemp -d "${TMPDIR:-/tmp}/velgra-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=()
for src in fuzz/*.cpp; do
  target=$(basename "$src" .cpp)
  corpus="$work/$target"
  mkdir -p "$corpus"
  cp fuzz/corpus/"$target"/* "$corpus"/
  args=("-max_total_time=$seconds" -timeout=5 -rss_limit_mb=2048 -max_len=65536
        "-artifact_prefix=$work/$target-" -print_final_stats=1)
  [ -f "fuzz/$target.dict" ] && args+=("-dict=fuzz/$target.dict")
  echo "== fuzz_$target for ${seconds}s"
  if ! build-fuzz/fuzz_"$target" "${args[@]}" "$corpus" >"$work/$target.log" 2>&1; then
    tail -n 60 "$work/$target.log"
    for a in "$work/$target"-*; do
      [ -e "$a" ] && { echo "-- input $(basename "$a") (base64):"; base64 "$a" | head -c 4000; echo; }
    done
    failed+=("$target")
  else
    grep -E "stat::number_of_executed_units|cov:" "$work/$target.log" | tail -n 2
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found faults in: ${failed[*]}" >&2
  exit 1
fi
