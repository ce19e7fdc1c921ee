#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/*.cpp) with clang, AddressSanitizer and
# UBSan in their own build directory and runs each for a bounded time.
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]
# Environment: FUZZ_SECONDS (default 60), FUZZ_BUILD_DIR (default build/fuzz),
# FUZZ_JOBS (build parallelism, default 2). Crashes land in the build
# directory's fuzz-artifacts/; each target keeps its corpus in fuzz-corpus/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-${FUZZ_SECONDS:-60}}
shift $(( $# > 0 ? 1 : 0 ))
build=${FUZZ_BUILD_DIR:-$root/build/fuzz}
jobs=${FUZZ_JOBS:-2}

if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ is needed (Debian package clang)" >&2
  exit 2
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link -O1 -g" \
  -DQUILLON_SANITIZE=ON -DQUILLON_FUZZ=ON -DQUILLON_BUILD_TESTS=OFF -DQUILLON_BUILD_BENCH=OFF

if (( $# > 0 )); then
  targets=("$@")
else
  targets=()
  for source in "$root"/fuzz/*.cpp; do
    targets+=("$(basename "$source" .cpp)")
  done
fi
cmake --build "$build" -j"$jobs" --target "${targets[@]}" quillon-tool

# Seeds in the real formats, so the fuzzers start past the magic numbers.
seed_corpus() {
  local target=$1 corpus=$2
  [[ -n "$(ls -A "$corpus")" ]] && return 0
  case $target in
    fuzz_fileblob)
      "$build/tools/quillon-tool" coll create "$corpus/seed-plain.blob" "$root"/fuzz/CMakeLists.txt >/dev/null
      "$build/tools/quillon-tool" coll create "$corpus/seed-scrambled.blob" --mess-name \
        "$root"/scripts/fuzz.sh "$root"/fuzz/CMakeLists.txt >/dev/null ;;
    fuzz_settingsfile)
      printf 'Alignment=u%%04BNOR*\r\nFSL_SAVED~fmVtrMain=1\r\nFSL~fmVtrMain=-20\r\nFSW~fmVtrMain=3000\r\nFSX~fmVtrMain=0\r\n' \
        >"$corpus/seed.init" ;;
    fuzz_itemrecord)
      # An empty user profile record.
      printf '\x10\x02\xba\xba\x05\x00\x00\x00TUserTPF0\x05TUser\x00\x00\x00' >"$corpus/seed.dat" ;;
  esac
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export QUILLON_HOME=$home

failed=0
for target in "${targets[@]}"; do
  corpus="$build/fuzz-corpus/$target"
  artifacts="$build/fuzz-artifacts/$target/"
  mkdir -p "$corpus" "$artifacts"
  seed_corpus "$target" "$corpus"
  echo "== $target: ${seconds}s"
  if ! "$build/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=65536 \
       -artifact_prefix="$artifacts" -print_final_stats=1 "$corpus"; then
    echo "== $target: FAILED (input saved in $artifacts)" >&2
    failed=1
  fi
done
exit $failed
