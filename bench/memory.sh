#!/usr/bin/env bash
# Peak resident memory of a run of the longest script there can be (32,767
# lines, a read after every header) on the simulated chip, against the
# program doing nothing but print its help. The aim: the run peaks under
# twice the help's peak plus 16 MiB. Exits 1 when the aim is missed.
#
# usage: bench/memory.sh [KORIBAN10_PROGRAM]   (default: build/app/koriban10)
# Measure a release build: under the sanitizers the figures mean nothing.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
program=${1:-$here/${KORIBAN10_BUILD_DIR:-build}/app/koriban10}
if [ ! -x "$program" ]; then
  echo "memory.sh: no program at $program; build it first" >&2
  exit 2
fi

if [ ! -x /usr/bin/time ]; then
  echo "Installing: time" >&2
  sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends time
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 16,383 pairs of header 11 and the status command, then header 01.
awk 'BEGIN { for (i = 0; i < 16383; i++) printf "11\r\nFF\r\n"; printf "01\r\n" }' >"$work/full.txt"

# peak_kib COMMAND...: the command's maximum resident set size in KiB; the
# command must succeed.
peak_kib() {
  if ! /usr/bin/time -v -o "$work/time.txt" "$@" >"$work/out.txt" 2>"$work/err.txt"; then
    echo "memory.sh: failed: $*" >&2
    cat "$work/err.txt" >&2
    exit 2
  fi
  awk -F': *' '/Maximum resident set size/ { print $2 }' "$work/time.txt"
}

help_kib=$(peak_kib "$program" --help)
run_kib=$(peak_kib "$program" --port sim run "$work/full.txt")
reads=$(wc -l <"$work/out.txt")
if [ "$reads" -ne 16384 ]; then
  echo "memory.sh: the run printed $reads received bytes, not 16384" >&2
  exit 2
fi
aim_kib=$((2 * help_kib + 16 * 1024))

printf 'koriban10 --help:                           peak %6d KiB\n' "$help_kib"
printf 'koriban10 --port sim run (32,767 lines):    peak %6d KiB\n' "$run_kib"
printf 'aim: under 2 x %d + 16384 = %d KiB\n' "$help_kib" "$aim_kib"
if [ "$run_kib" -ge "$aim_kib" ]; then
  echo "aim missed by $((run_kib - aim_kib)) KiB"
  exit 1
fi
echo "aim met, $((aim_kib - run_kib)) KiB to spare"
