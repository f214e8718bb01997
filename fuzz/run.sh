#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz and runs each for a given time.
#
#   fuzz/run.sh SECONDS [TARGET...]    every target (or those named) for SECONDS each
#   FUZZ_RUNS=10000000 fuzz/run.sh 0   a number of inputs instead of a time
#
# Targets: index questions vantrelini topiclist mesh3ds picture.
# Each keeps its growing corpus in build-fuzz/corpus/TARGET (seeded from
# fuzz/seeds and the course's own files), its log in build-fuzz/logs and any
# input that breaks it in build-fuzz/findings/TARGET; the script fails when
# a target found something. A finding is fixed and its input kept in
# fuzz/regress/TARGET, which the test tst_fuzzinputs runs every time.
set -euo pipefail
cd "$(dirname "$0")/.."
secs="${1:?seconds per target}"
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(index questions vantrelini topiclist mesh3ds picture)

out=build-fuzz
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DQUARVEL_FUZZ=ON >/dev/null
cmake --build "$out" -j"${FUZZ_BUILD_JOBS:-$(nproc)}" --target quarvel_fuzzers quarvel-index quarvel-questions

# The course's own files as seeds.
bin="$out/bin"
"$bin/quarvel-index" compile content/HTML/index.json "$out/seed-index.ux" >/dev/null
"$bin/quarvel-questions" build content/questions/mctest.json "$out/seed-mctest.umq" >/dev/null
seed() { # target, files...
  local t="$1"; shift
  mkdir -p "$out/corpus/$t"
  cp -n fuzz/seeds/"$t"/* "$out/corpus/$t/" 2>/dev/null || true
  [ $# -eq 0 ] || cp -n "$@" "$out/corpus/$t/"
}
seed index "$out/seed-index.ux"
seed questions "$out/seed-mctest.umq"
seed vantrelini content/vantrel.ini
seed topiclist content/questions/test-topics.txt
# The small one: the hand (124 KB) would slow every input down tenfold.
seed mesh3ds content/3DS/Wax.3ds
# The smallest picture of each kind the course loads.
pictures=()
for ext in png jpg bmp gif; do
  p=$(find content -iname "*.$ext" -printf '%s %p\n' | sort -n | head -2 | cut -d' ' -f2-)
  [ -z "$p" ] || while IFS= read -r f; do pictures+=("$f"); done <<<"$p"
done
seed picture "${pictures[@]}"

# The sanitizer's quarantine of freed memory would count against the memory
# limit; a smaller one still catches use after free.
export ASAN_OPTIONS="quarantine_size_mb=16:${ASAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
mkdir -p "$out/logs"
printf '%-11s %12s %8s %8s %8s %s\n' target inputs seconds cov ft result
for t in "${targets[@]}"; do
  mkdir -p "$out/findings/$t"
  limit=(-max_total_time="$secs")
  [ -z "${FUZZ_RUNS:-}" ] || limit=(-runs="$FUZZ_RUNS")
  start=$(date +%s)
  if "$bin/fuzz_$t" "$out/corpus/$t" "${limit[@]}" -rss_limit_mb=256 -timeout=1 -print_final_stats=1 \
      -artifact_prefix="$out/findings/$t/" >"$out/logs/$t.log" 2>&1; then
    result=ok
  else
    result="FOUND (see $out/logs/$t.log)"
    status=1
  fi
  end=$(date +%s)
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$out/logs/$t.log" | awk '{print $2}' | tail -1)
  covline=$(grep -E '^#[0-9]+.*cov: ' "$out/logs/$t.log" | tail -1)
  cov=$(sed -n 's/.*cov: \([0-9]*\).*/\1/p' <<<"$covline")
  ft=$(sed -n 's/.*ft: \([0-9]*\).*/\1/p' <<<"$covline")
  printf '%-11s %12s %8s %8s %8s %s\n' "$t" "${runs:-?}" "$((end - start))" "${cov:-?}" "${ft:-?}" "$result"
done
exit $status
