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

# clang and its fuzzer runtime (libFuzzer is in Debian's compiler-rt package).
missing=()
for p in clang libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  su=(); [ "$(id -u)" -eq 0 ] || su=(sudo)
  "${su[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${su[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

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
# The wax (6.5 KB) is read cut to the first 2 KB (max_len below), beside a
# whole tetrahedron of 259 bytes in fuzz/seeds: whole, the wax and its
# offspring soon fill the corpus and every input takes six times as long.
seed mesh3ds content/3DS/Wax.3ds
# The smallest picture of each kind the course loads.
pictures=()
for ext in png jpg bmp gif; do
  p=$(find content -iname "*.$ext" -printf '%s %p\n' | sort -n | head -2 | cut -d' ' -f2-)
  [ -z "$p" ] || while IFS= read -r f; do pictures+=("$f"); done <<<"$p"
done
seed picture "${pictures[@]}"

# The sanitizer's quarantine of freed memory would count against the memory
# limit; a smaller one still catches use after free. Nor does it keep the
# stack of every allocation: its fast unwinder walks into the system's
# libraries, built without frame pointers, and returns stacks of stray
# addresses, each stored for good (a target grew from 73 to 244 MB that
# way). A finding is run again with the stacks kept, for its log.
export ASAN_OPTIONS="quarantine_size_mb=16:malloc_context_size=0:${ASAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
mkdir -p "$out/logs"
printf '%-11s %12s %8s %8s %8s %s\n' target inputs seconds cov ft result
# A timeout on a busy machine may be the machine's: an input that timed out
# is run again on its own, and only one that still takes over a second
# counts; otherwise the target goes on for the rest of its time.
for t in "${targets[@]}"; do
  mkdir -p "$out/findings/$t"
  log="$out/logs/$t.log"
  : >"$log"
  start=$(date +%s)
  runs=0 result=ok
  while :; do
    if [ -n "${FUZZ_RUNS:-}" ]; then
      left=$((FUZZ_RUNS - runs)); limit=(-runs="$left")
    else
      left=$((secs - ($(date +%s) - start))); limit=(-max_total_time="$left")
    fi
    [ "$left" -gt 0 ] || break
    before=$(ls "$out/findings/$t" | wc -l)
    rc=0
    # The readers' own complaints about broken inputs are not kept: libpng
    # writes a line to stderr for each (a picture run's log grew by 400 MB
    # in half an hour). libFuzzer's output and the sanitizers' reports
    # still reach the log.
    extra=(-close_fd_mask=2)
    [ "$t" != mesh3ds ] || extra+=(-max_len=2048)
    "$bin/fuzz_$t" "$out/corpus/$t" "${limit[@]}" "${extra[@]}" -rss_limit_mb=256 -timeout=1 -print_final_stats=1 \
      -artifact_prefix="$out/findings/$t/" >>"$log" 2>&1 || rc=$?
    n=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | tail -1 | awk '{print $2}')
    runs=$((runs + ${n:-0}))
    [ "$rc" -ne 0 ] || break
    artifact=$(ls -t "$out/findings/$t" | head -1)
    if [ "$(ls "$out/findings/$t" | wc -l)" -gt "$before" ] && [[ "$artifact" == timeout-* ]]; then
      # Three tries: a try can itself land on a busy moment (or a paused
      # process, whose alarm still counts the wall clock).
      busy=false
      for try in 1 2 3; do
        if "$bin/fuzz_$t" -timeout=1 -rss_limit_mb=256 "$out/findings/$t/$artifact" >>"$log" 2>&1; then
          busy=true
          break
        fi
      done
      if $busy; then
        echo "(the timeout of $artifact does not repeat on its own: the machine was busy)" >>"$log"
        rm -f "$out/findings/$t/$artifact"
        continue
      fi
    fi
    if [ -n "$artifact" ]; then
      echo "== $artifact again, with allocation stacks:" >>"$log"
      ASAN_OPTIONS="${ASAN_OPTIONS/malloc_context_size=0/malloc_context_size=30}" \
        "$bin/fuzz_$t" -timeout=1 -rss_limit_mb=256 "$out/findings/$t/$artifact" >>"$log" 2>&1 || true
    fi
    result="FOUND (see $log)"
    status=1
    break
  done
  end=$(date +%s)
  covline=$(grep -E '^#[0-9]+.*cov: ' "$log" | tail -1)
  cov=$(sed -n 's/.*cov: \([0-9]*\).*/\1/p' <<<"$covline")
  ft=$(sed -n 's/.*ft: \([0-9]*\).*/\1/p' <<<"$covline")
  printf '%-11s %12s %8s %8s %8s %s\n' "$t" "$runs" "$((end - start))" "${cov:-?}" "${ft:-?}" "$result"
done
exit $status
