#!/usr/bin/env bash
# bench/start_time.sh [BUILD_DIR] [RUNS]: the time from a program's start to its window shown
# (mapped and viewable on the X server), for lumbrado and for an empty Qt Widgets window, run
# alternately. Run it on an X server: `xvfb-run -a -s "-screen 0 1280x1024x24" bench/start_time.sh`.
# Prints each pair and the medians in milliseconds.
set -u
build=$(cd "${1:-$(dirname "$0")/../build}" && pwd)
runs=${2:-9}
for tool in xwininfo; do
    command -v "$tool" >/dev/null || { echo "start_time.sh: $tool is missing (x11-utils)" >&2; exit 2; }
done
temp=$(mktemp -d)
trap 'rm -rf "$temp"' EXIT

# Milliseconds until the window named $1 is viewable, for the command that follows; "timeout"
# after 10 s (a run the X server kept from showing it, which the medians leave out).
shown_after() {
    local title=$1
    shift
    local start=$(date +%s%N)
    "$@" > /dev/null 2>&1 &
    local pid=$!
    local end=
    while [ $(($(date +%s%N) - start)) -lt 10000000000 ]; do
        if xwininfo -name "$title" 2>/dev/null | grep -q IsViewable; then
            end=$(date +%s%N)
            break
        fi
        sleep 0.002
    done
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    while xwininfo -name "$title" > /dev/null 2>&1; do sleep 0.02; done
    if [ -n "$end" ]; then echo $(((end - start) / 1000000)); else echo timeout; fi
}

ms() { if [ "$1" = timeout ]; then echo timeout; else echo "$1 ms"; fi; }

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

cd "$build/bin" || exit 2
: > "$temp/empty"
: > "$temp/lumbrado"
for _ in $(seq "$runs"); do
    e=$(shown_after bench_empty_window ./bench_empty_window)
    l=$(shown_after " Manipulation d'images avec divers logiciels" \
        env LUMBRADO_TEMP="$temp/lumbrado-temp" ./lumbrado)
    echo "empty window $(ms "$e"), lumbrado $(ms "$l")"
    [ "$e" = timeout ] || echo "$e" >> "$temp/empty"
    [ "$l" = timeout ] || echo "$l" >> "$temp/lumbrado"
done
echo "medians: empty window $(median < "$temp/empty") ms, lumbrado $(median < "$temp/lumbrado") ms"
