#!/usr/bin/env bash
# Builds the three fuzzers with clang++ in build-fuzz and runs each for SECONDS on
# copies of the committed corpora. Any crash, sanitizer report, broken game
# rule, leak, input slower than 10 s or memory blow-up fails the run; the
# input that did it is left in build-fuzz/fuzz-run/ with the command that
# replays it.
#
#   fuzz/run.sh SECONDS
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: fuzz/run.sh SECONDS" >&2
  exit 2
fi

build=build-fuzz
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DNEROK_FUZZ=ON -DNEROK_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j --target nerok_game_fuzzer nerok_save_fuzzer \
  nerok_replay_fuzzer

work="$build/fuzz-run"
rm -rf "$work"
mkdir -p "$work"
# The fuzzers save games at every turn of some inputs; a memory-backed folder
# makes the syncs of each save cost nothing.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
else
  mkdir -p "$work/tmp"
  export TMPDIR="$PWD/$work/tmp"
fi

passed=0
failed=0
for fuzzer in game save replay; do
  corpus="$work/corpus-$fuzzer"
  cp -r "fuzz/corpus/$fuzzer" "$corpus"
  dict=()
  [ -f "fuzz/$fuzzer.dict" ] && dict=(-dict="fuzz/$fuzzer.dict")
  echo "== $fuzzer fuzzer, $seconds s"
  status=0
  "$build/nerok_${fuzzer}_fuzzer" "$corpus" "${dict[@]}" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
    -artifact_prefix="$work/$fuzzer-" -print_final_stats=1 \
    >"$work/$fuzzer.log" 2>&1 || status=$?
  grep -E '^(stat::|Done )' "$work/$fuzzer.log" || true
  if [ "$status" -eq 0 ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $fuzzer fuzzer exited with $status; the end of its log:"
    tail -n 60 "$work/$fuzzer.log"
    for artifact in "$work/$fuzzer"-*; do
      [ -f "$artifact" ] || continue
      echo "replay: $build/nerok_${fuzzer}_fuzzer $artifact"
    done
  fi
done

# Worded so that it is not taken for the test count of the unit tests.
echo "fuzzers clean: $passed of 3 (failing: $failed)"
[ "$failed" -eq 0 ]
