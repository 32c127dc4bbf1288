#!/usr/bin/env bash
# Runs the routine benchmarks (median of REPS runs each) and prints each routine's median wall
# time, its multiple of the memcpy floor (a memcpy of the same 72 MB picture into memory already
# touched), and its peak memory against input + output (goal: below 3). The routines' results
# land in the block the previous run freed, as in the program; CopyDIB_fresh is a copy into fresh
# pages, what a picture costs when no freed block serves it.
#
# usage: bench/run_bench.sh [BUILD_DIR] [FILTER]   REPS=5
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
filter=${2:-.}
json=$(mktemp)
LUMBRADO_TEMP=$(mktemp -d) "$build/bin/bench_routines" --benchmark_filter="$filter|MemcpyFloor|CopyDIB" \
    --benchmark_repetitions="${REPS:-5}" --benchmark_report_aggregates_only=true \
    --benchmark_format=json > "$json"
python3 - "$json" <<'PY'
import json, sys
rows = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name") != "median":
        continue
    name = b["run_name"].removeprefix("BM_").removesuffix("/real_time")
    rows[name] = (b["real_time"], b.get("peak_ratio"))
floor = rows["MemcpyFloor"][0]
print(f"{'routine':<28}{'median ms':>10}{'x memcpy':>10}{'peak/(in+out)':>15}")
for name, (ms, peak) in rows.items():
    print(f"{name:<28}{ms:10.1f}{ms / floor:10.2f}" + (f"{peak:15.2f}" if peak is not None else ""))
PY
rm -f "$json"
