#!/usr/bin/env bash
# Builds the libFuzzer targets with clang-14 (AddressSanitizer and
# UndefinedBehaviorSanitizer on the code under test too) and runs each for a
# bounded time. Exits non-zero when any target finds a crash, a sanitizer
# report, a leak, a broken invariant or a hang; the input that did it is kept
# under BUILD_DIR/fuzz-findings/.
#
# usage: fuzz/run-fuzzers.sh [BUILD_DIR]     (default: build-fuzz)
#   KORIBAN10_FUZZ_SECONDS   time per target (default 30)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-build-fuzz}
case "$build" in
  /*) ;;
  *) build=$here/$build ;;
esac
seconds=${KORIBAN10_FUZZ_SECONDS:-30}

packages=(clang-14 libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  DEBIAN_FRONTEND=noninteractive apt-get update -q
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

CC=clang-14 CXX=clang++-14 cmake -S "$here" -B "$build" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORIBAN10_BUILD_FUZZ=ON \
  -DKORIBAN10_BUILD_UI=OFF \
  -DKORIBAN10_BUILD_TESTS=OFF \
  -DKORIBAN10_BUILD_BENCH=OFF
cmake --build "$build" --target fuzzers -j"$(nproc)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
findings=$build/fuzz-findings
mkdir -p "$findings"

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

# Seeds for the script loader too big to commit, made afresh: one line more
# than a script may hold, and lines of a megabyte.
long_script_seed() {
  printf '01\n%.0s' $(seq 32768) >"$1/one-line-too-many"
}
megabyte_line_seeds() {
  local dir=$1
  {
    printf '21'
    head -c 1048576 /dev/zero | tr '\0' 'x'
    printf '\r\n10\r\nFF\r\n'
  } >"$dir/megabyte-line"
  {
    printf '\x82\xa0'
    head -c 1048576 /dev/zero | tr '\0' '\202'
    printf '\r\n01'
  } >"$dir/megabyte-cp932-line"
}

# fuzz TARGET CORPUS SECONDS [FLAGS...]: one bounded session; false on a
# finding. -len_control=0 lets mutations reach the full length at once: a
# number of hundreds of digits opens no new branch on the way, so nothing
# would otherwise lead the fuzzer towards one.
fuzz() {
  local target=$1 corpus=$2 time=$3
  shift 3
  echo "== $target for ${time}s" >&2
  if ! (cd "$work" && "$build/fuzz/$target" "$corpus" \
          -max_total_time="$time" -timeout=10 -len_control=0 -print_final_stats=1 \
          -artifact_prefix="$findings/$target/" "$@" >"$work/$target.log" 2>&1); then
    tail -n 60 "$work/$target.log" >&2
    return 1
  fi
  grep -E '^stat::number_of_executed_units' "$work/$target.log" >&2 || true
}

failed=()
for target in fuzz_hex_to_byte fuzz_script_loader fuzz_command_table fuzz_line_number fuzz_simulated_chip; do
  # A copy of the committed seeds: what the fuzzer adds stays out of the tree.
  corpus=$work/$target
  mkdir -p "$corpus" "$findings/$target"
  cp -R "$here/fuzz/corpus/$target/." "$corpus/"
  if [ "$target" = fuzz_script_loader ]; then
    # Two thirds of the time on small files, fast enough to try many
    # encodings and line ends; the rest on a script one line too long and on
    # lines of a megabyte, which take milliseconds each.
    big=$work/$target-big
    mkdir -p "$big"
    long_script_seed "$big"
    megabyte_line_seeds "$big"
    small_time=$((seconds * 2 / 3))
    fuzz "$target" "$corpus" "$small_time" -max_len=4096 &&
      fuzz "$target" "$big" "$((seconds - small_time))" -max_len=1200000 ||
      failed+=("$target")
  else
    fuzz "$target" "$corpus" "$seconds" || failed+=("$target")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "Fuzzing found faults in: ${failed[*]} (inputs under $findings)" >&2
  exit 1
fi
echo "No findings in ${seconds}s per target." >&2
