#!/usr/bin/env bash
# Runs the whole test suite RUNS times (default 30) while a busy loop keeps
# another core loaded, to catch tests that pass or fail by chance. Builds
# once like scripts/test.sh, in the same build folder. Prints one line per
# run and a summary; exit code 1 when any run failed.
set -euo pipefail
runs=${1:-30}
if ! [[ $runs =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [RUNS]   (RUNS a positive whole number, default 30)" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/deps.sh"
quillon_install_deps

logs=$(mktemp -d)
build="$root/build/test"
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug \
  -DQUILLON_WERROR=ON -DQUILLON_SANITIZE=ON -DQUILLON_BUILD_BENCH=ON &&
  cmake --build "$build" -j"$(nproc)"; } >"$logs/build.log" 2>&1; then
  tail -n 40 "$logs/build.log" >&2
  echo "build failed; the whole log is $logs/build.log" >&2
  exit 2
fi

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

busy=""
stop_busy() {
  if [[ -n $busy ]]; then
    kill "$busy" 2>/dev/null || true
    wait "$busy" 2>/dev/null || true
  fi
}
trap stop_busy EXIT
trap 'exit 130' INT TERM
yes >/dev/null &
busy=$!

failed_runs=0
declare -A failures=()
cd "$build"
for ((run = 1; run <= runs; run++)); do
  log="$logs/run$run.log"
  started=$SECONDS
  if ctest --output-on-failure -j"$(nproc)" >"$log" 2>&1; then
    echo "run $run/$runs: passed ($((SECONDS - started)) s)"
  else
    failed_runs=$((failed_runs + 1))
    # After "The following tests FAILED:" ctest lists each as "NNN - Name (Failed)".
    names=$(awk '/^The following tests FAILED:/ { listed = 1; next }
                 listed && $2 == "-" { print $3 }' "$log" | tr '\n' ' ')
    names=${names% }
    echo "run $run/$runs: FAILED ($((SECONDS - started)) s) ${names:-(see $log)}"
    for name in $names; do
      failures[$name]=$((${failures[$name]:-0} + 1))
    done
  fi
done

if ((failed_runs == 0)); then
  echo "summary: $runs of $runs runs passed"
  rm -rf "$logs"
  exit 0
fi
summary=""
for name in "${!failures[@]}"; do
  summary+=" $name (${failures[$name]}x)"
done
echo "summary: $failed_runs of $runs runs failed;${summary:- no test names found}; logs in $logs"
exit 1
