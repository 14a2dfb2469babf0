#!/usr/bin/env bash
# Peak resident memory of a run of the longest script there can be (32,767
# lines, a read after every header) on the simulated chip, against the
# program doing nothing but print its help. The aim: the run peaks under
# twice the help's peak plus 16 MiB. Then files that no script should be
# (a device, a 2 GiB sparse file, a million empty lines, 16 MiB of CP932
# that triples in UTF-8), as a script and as the command table: each must
# end in its report and peak within 64 MiB above the help's. Exits 1 when an
# aim is missed.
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
# The runs below work in a folder of their own.
program=$(realpath "$program")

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
# command must succeed (with WANT_STATUS set, end with one of the statuses
# it lists).
peak_kib() {
  local status=0
  /usr/bin/time -v -o "$work/time.txt" "$@" >"$work/out.txt" 2>"$work/err.txt" || status=$?
  if [[ " ${WANT_STATUS:-0} " != *" $status "* ]]; then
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

truncate -s 2G "$work/sparse.txt"
awk 'BEGIN { for (i = 0; i < 1000000; i++) printf "\r\n" }' >"$work/empty-lines.txt"
# Half-width katakana: one byte in CP932, three in UTF-8.
head -c $((16 << 20)) /dev/zero | tr '\0' '\261' >"$work/katakana.txt"
bound_kib=$((help_kib + 64 * 1024))
missed=0
for input in /dev/zero "$work/sparse.txt" "$work/empty-lines.txt" "$work/katakana.txt"; do
  # A script too long or too large still runs the lines it kept (status 3 or 1).
  script_kib=$(WANT_STATUS="1 3" peak_kib "$program" --port sim run "$input")
  mkdir -p "$work/table"
  ln -sf "$input" "$work/table/KORIBAN10.ini"
  table_kib=$(cd "$work/table" && WANT_STATUS=1 peak_kib "$program" --port sim run --user 10)
  printf '%-36s script peak %6d KiB, table peak %6d KiB\n' "$(basename "$input"):" "$script_kib" "$table_kib"
  for kib in "$script_kib" "$table_kib"; do
    [ "$kib" -lt "$bound_kib" ] || missed=1
  done
done
printf 'aim: every one under %d + 65536 = %d KiB\n' "$help_kib" "$bound_kib"
if [ "$missed" != 0 ]; then
  echo "aim missed"
  exit 1
fi
echo "aim met"
