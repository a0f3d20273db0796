#!/usr/bin/env bash
# Programming on several cradles at once: pagers per hour with 1, 2, 4 and 8
# cradles against `pagersim --line-speed --batch` (each cradle's next pager
# answers as soon as the last is done), and the CPU of the parent process
# while every cradle waits for a pager. With one --port, program runs its
# single-cradle batch in one process: that is the one-cradle figure.
#   bench/gang.sh [build-folder]
# Environment: PER_CRADLE (pagers per cradle, default 2), CRADLES (default
# "1 2 4 8"), IDLE (seconds of the idle measurement, default 10).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/.." && pwd)
build=${1:-build}
per_cradle=${PER_CRADLE:-2}
cradle_counts=${CRADLES:-"1 2 4 8"}
idle=${IDLE:-10}

if [[ ! -f "$build/CMakeCache.txt" ]]; then
    cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j 8 --target wideedit pagersim >"$build/bench-gang-build.log" 2>&1 ||
    { cat "$build/bench-gang-build.log" >&2; exit 1; }
build=$(cd "$build" && pwd)
config="$source_dir/tests/config/golden/sample.cfw"

work=$(mktemp -d "${TMPDIR:-/tmp}/pager-gang-bench.XXXXXX")
sims=()
stop_sims() {
    for pid in "${sims[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
    for pid in "${sims[@]}"; do wait "$pid" 2>/dev/null || true; done
    sims=()
}
cleanup() {
    stop_sims
    rm -rf "$work"
}
trap cleanup EXIT

# n virtual pagers with the given options; their devices are $work/cradle-1 ...
start_sims() {
    local n=$1
    shift
    for i in $(seq 1 "$n"); do
        "$build/pagersim" --family wide --fresh --quiet "$@" --link "$work/cradle-$i" \
            --state "$work/state-$i.json" >"$work/pagersim-$i.log" 2>&1 &
        sims+=($!)
    done
    for i in $(seq 1 "$n"); do
        for _ in $(seq 1 200); do
            [[ -e "$work/cradle-$i" ]] && break
            sleep 0.05
        done
    done
}

port_options() {
    for i in $(seq 1 "$1"); do printf -- '--port %s ' "$work/cradle-$i"; done
}

# CPU of a process in nanoseconds (scheduler time).
cpu_ns() { awk '{print $1}' "/proc/$1/schedstat"; }

exec > >(tee "$build/bench-gang-results.txt") 2>&1
echo "# $(date -u '+%Y-%m-%d %H:%M UTC'); $(uname -srm); $(nproc) cpus;" \
     "commit $(git -C "$source_dir" rev-parse --short HEAD 2>/dev/null || echo unknown)"
echo
echo "## Pagers per hour, $per_cradle pagers per cradle, pagersim --line-speed --batch --verified-batch, verified"
echo "| cradles | pagers | wall | pagers per hour | against N x one cradle | parent CPU |"
echo "|---|---|---|---|---|---|"
one=""
for n in $cradle_counts; do
    start_sims "$n" --line-speed --batch --verified-batch
    count=$((n * per_cradle))
    start=$(date +%s.%N)
    # shellcheck disable=SC2046
    /usr/bin/time -f '%U %S' -o "$work/time" "$build/wideedit" program "$config" --no-register --yes \
        --count "$count" --step 1 $(port_options "$n") >"$work/out-$n.txt" 2>&1 || true
    end=$(date +%s.%N)
    stop_sims
    read -r user sys <"$work/time"
    awk -v n="$n" -v c="$count" -v s="$start" -v e="$end" -v one="$one" -v u="$user" -v y="$sys" \
        -v out="$work/out-$n.txt" 'BEGIN {
            wall = e - s; rate = c / wall * 3600
            if (one == "") { ratio = "1.000"; print rate > "/dev/stderr" } else ratio = sprintf("%.3f", rate / (n * one))
            printf "| %d | %d | %.1f s | %.0f | %s | %.2f s (with the workers) |\n", n, c, wall, rate, ratio, u + y
        }' 2>"$work/rate"
    [[ -z "$one" ]] && one=$(cat "$work/rate")
    grep -q "pagers programmed" "$work/out-$n.txt" && grep "pagers programmed" "$work/out-$n.txt" | sed 's/^/    /'
done
echo
echo "## CPU while every cradle waits for a pager ($idle s; no pager answers)"
echo "| cradles | parent | each worker (mean) |"
echo "|---|---|---|"
for n in 2 8; do
    start_sims "$n" --silent-stx 1000000
    # shellcheck disable=SC2046
    "$build/wideedit" program "$config" --no-register --yes --count "$n" $(port_options "$n") \
        >"$work/idle-$n.txt" 2>&1 &
    parent=$!
    sleep 2
    workers=$(pgrep -P "$parent" || true)
    p0=$(cpu_ns "$parent")
    w0=0
    for w in $workers; do w0=$((w0 + $(cpu_ns "$w"))); done
    sleep "$idle"
    p1=$(cpu_ns "$parent")
    w1=0
    for w in $workers; do w1=$((w1 + $(cpu_ns "$w"))); done
    kill -TERM "$parent"
    wait "$parent" 2>/dev/null || true
    stop_sims
    nw=$(echo "$workers" | wc -w)
    awk -v p=$((p1 - p0)) -v w=$((w1 - w0)) -v nw="$nw" -v s="$idle" -v n="$n" 'BEGIN {
        printf "| %d | %.3f ms in %d s (%.4f %% of a core) | %.3f ms in %d s |\n",
            n, p / 1e6, s, p / 1e7 / s, (nw > 0 ? w / nw / 1e6 : 0), s
    }'
done
