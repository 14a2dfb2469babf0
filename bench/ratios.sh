#!/usr/bin/env bash
# Runs both benchmark programs and prints each measured ratio beside its aim,
# from the medians of repeated runs in one process each. The repetitions of
# all benchmarks in a program are interleaved in random order, so that a
# slow spell of the machine falls on a benchmark and its limit alike.
# usage: bench/ratios.sh [BUILD_DIR]   (a Release build; default build-rel)
set -euo pipefail
build=${1:-build-rel}
reps=${KORIBAN10_BENCH_REPETITIONS:-9}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
run() {
  "$1" --benchmark_repetitions="$reps" --benchmark_enable_random_interleaving=true \
       --benchmark_report_aggregates_only=true \
       --benchmark_format=json >"$2"
}
run "$build/bench/koriban10_bench" "$out/core.json"
QT_QPA_PLATFORM=offscreen run "$build/bench/koriban10_window_bench" "$out/window.json" 2>/dev/null
python3 - "$out/core.json" "$out/window.json" <<'PY'
import json, sys
def medians(path):
    data = json.load(open(path))
    return {b["run_name"]: b["real_time"] * {"ns": 1e-9, "us": 1e-6, "ms": 1e-3}[b["time_unit"]]
            for b in data["benchmarks"] if b.get("aggregate_name") == "median"}
core, window = medians(sys.argv[1]), medians(sys.argv[2])
rows = [
    ("BM_SendByte / BM_RawAccessLoop", core["BM_SendByte"] / core["BM_RawAccessLoop"], 1.10),
    ("BM_LoadScript32k / BM_ReadLines32k", core["BM_LoadScript32k"] / core["BM_ReadLines32k"], 1.5),
    ("BM_RunScript32k / BM_SendBytes32k", core["BM_RunScript32k"] / core["BM_SendBytes32k"], 1.20),
    ("BM_FillWindowList32k / BM_FillQListWidget32k",
     window["BM_FillWindowList32k"] / window["BM_FillQListWidget32k"], 0.25),
]
print("| ratio | measured | aim |")
print("|---|---|---|")
for name, ratio, aim in rows:
    print(f"| {name} | {ratio:.2f} | within {aim:.2f}{'' if ratio <= aim else ' (missed)'} |")
print()
print(f"BM_SendByte: {core['BM_SendByte'] * 1e9:.0f} ns, "
      f"{core['BM_SendByte'] / 66e-6 * 100:.2f} % of the 66 us the same accesses take on a real port")
# What the runner adds to the sends, spread over the script's 32,767 lines,
# against the time one byte takes on a real port.
per_line = (core["BM_RunScript32k"] - core["BM_SendBytes32k"]) / 32767
print(f"the runner's own cost: {per_line * 1e9:.1f} ns a line, "
      f"{per_line / 66e-6 * 100:.3f} % of the 66 us a byte takes on a real port")
print(f"BM_FillWindowList32k: {window['BM_FillWindowList32k'] * 1e3:.2f} ms, "
      f"BM_FillQListWidget32k: {window['BM_FillQListWidget32k'] * 1e3:.1f} ms")
PY
