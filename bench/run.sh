#!/usr/bin/env bash
# The measurements of bench/README.md, on this machine, in a few minutes.
#   bench/run.sh [build-folder]     (make bench runs: bench/run.sh build)
# Environment: RUNS (read/write runs per family, default 1), IDLE (seconds
# of each idle measurement, default 10). The figures also go to
# <build-folder>/bench-results.txt.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/.." && pwd)
build=${1:-build}
runs=${RUNS:-1}
idle=${IDLE:-10}

if [[ ! -f "$build/CMakeCache.txt" ]]; then
    cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
if ! cmake --build "$build" -j "$(nproc)" --target wideedit alphaedit pagersim \
    link_bench_wide link_bench_alpha terminal_bench register_bench order_bench >"$build/bench-build.log" 2>&1; then
    cat "$build/bench-build.log" >&2
    exit 1
fi
build=$(cd "$build" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/pager-bench.XXXXXX")
# pagersim writes its state file through to the disk after every change; a
# real pager waits for no disk, so the state lives in memory where it can.
state_dir=$work
if [[ -d /dev/shm && -w /dev/shm ]]; then
    state_dir=$(mktemp -d /dev/shm/pager-bench.XXXXXX)
fi
sim=""
stop_sim() {
    if [[ -n "$sim" ]] && kill -0 "$sim" 2>/dev/null; then
        kill -TERM "$sim" 2>/dev/null || true
        wait "$sim" 2>/dev/null || true
    fi
    sim=""
}
cleanup() {
    stop_sim
    "$source_dir/tests/register/pg_cluster.sh" stop "$work/pg-cluster.dir" >/dev/null 2>&1 || true
    rm -rf "$work"
    [[ "$state_dir" == "$work" ]] || rm -rf "$state_dir"
}
trap cleanup EXIT

# A virtual pager at line speed; its device appears as $work/cradle-<family>.
start_sim() {
    local family=$1 model=$2
    local cradle="$work/cradle-$family"
    "$build/pagersim" --family "$family" --model "$model" --line-speed --fresh --quiet \
        --link "$cradle" --state "$state_dir/state-$family.json" >"$work/pagersim-$family.log" 2>&1 &
    sim=$!
    for _ in $(seq 1 200); do
        [[ -e "$cradle" ]] && return 0
        kill -0 "$sim" 2>/dev/null || break
        sleep 0.05
    done
    echo "bench: pagersim did not start:" >&2
    cat "$work/pagersim-$family.log" >&2
    return 1
}

# The site settings, so that the editors start without the missing-file notice.
printf '4.71\n82 79 83 73 86 82 69 80 85 83\n7 1 7 0 7 0 0 7 8 0 7 8 0 7 7 0 7 0 7 0\n0\n' \
    >"$work/zendomar.sys"

exec > >(tee "$build/bench-results.txt") 2>&1
{
    echo "# $(date -u '+%Y-%m-%d %H:%M UTC'); $(uname -srm); $(nproc) cpus;" \
         "$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //');" \
         "commit $(git -C "$source_dir" rev-parse --short HEAD 2>/dev/null || echo unknown)"
    echo
    for family_model in wide:100 alpha:101; do
        family=${family_model%%:*}
        model=${family_model##*:}
        echo "## Reading and programming one pager, $family family (model $model), 1200 baud 7E1"
        start_sim "$family" "$model"
        status=0
        mkdir -p "$work/backups-$family"
        "$build/bench/link_bench_$family" --port "$work/cradle-$family" --runs "$runs" \
            --checks "$work/backups-$family" || status=$?
        [[ $status -eq 0 ]] || echo "(a run failed: status $status)"
        if [[ $family == wide ]]; then
            echo "### the same without dropping stale input before each exchange"
            "$build/bench/link_bench_$family" --port "$work/cradle-$family" --no-discard || true
            echo "### the same with the program's bytes not held for their line time, as on a bare pty (below the floor: see bench/README.md)"
            "$build/bench/link_bench_$family" --port "$work/cradle-$family" --no-send-pacing || true
        fi
        stop_sim
        echo
    done

    echo "## program --count 1 from the command line (wideedit, model 100), beside the editor's write above (the bare-pty run)"
    start_sim wide 100
    # The golden file without its new write password, so that every run finds the pager unlocked.
    sed $'s/^AB12\r$/\r/' "$source_dir/tests/config/golden/sample.cfw" >"$work/bench.cfw"
    for _ in $(seq 1 "$runs"); do
        for verify in --no-verify ""; do
            start=$(date +%s.%N)
            status=0
            (cd "$work" && "$build/wideedit" program bench.cfw --port "$work/cradle-wide" --model 100 --yes \
                --no-register $verify >/dev/null) || status=$?
            end=$(date +%s.%N)
            awk -v s="$start" -v e="$end" -v v="${verify:-(verified)}" -v st="$status" \
                'BEGIN { printf "program %s: %.3f s wall, exit status %d\n", v, e - s, st }'
        done
    done
    stop_sim
    echo

    echo "## What the programming register adds to a pager (a SQLite file beside the work, 10,000 rows held)"
    "$build/bench/register_bench" "$work" 10000 300
    echo "## The same with 1,000,000 rows held"
    "$build/bench/register_bench" "$work" 1000000 1000
    echo "## The same on a local PostgreSQL server (a scratch cluster on a Unix socket)"
    if "$source_dir/tests/register/pg_cluster.sh" start "$work/pg-cluster.dir" >/dev/null 2>&1; then
        "$build/bench/register_bench" "$work" 2000 200 \
            "host=$(cat "$work/pg-cluster.dir") port=5432 dbname=postgres user=postgres" || true
        "$source_dir/tests/register/pg_cluster.sh" start "$work/pg-cluster.dir" >/dev/null 2>&1  # a new, empty one
        "$build/bench/register_bench" "$work" 1000000 1000 \
            "host=$(cat "$work/pg-cluster.dir") port=5432 dbname=postgres user=postgres" || true
        "$source_dir/tests/register/pg_cluster.sh" stop "$work/pg-cluster.dir"
    else
        echo "(no PostgreSQL server installed)"
    fi
    echo

    echo "## The check of a work order of 100,000 rows against a register file holding 1,000,000 cap codes"
    "$build/bench/order_bench" "$source_dir/tests/config/golden/sample.cfw" "$work" 100000 1000000
    echo

    echo "## CPU while the link waits ($idle s each)"
    "$build/bench/link_bench_wide" --idle "$idle"
    echo

    for program_model in wideedit:100 alphaedit:101; do
        program=${program_model%%:*}
        model=${program_model##*:}
        echo "## $program on an 80 x 25 terminal (file mode, model $model)"
        "$build/bench/terminal_bench" --runs 5 --idle "$idle" --dir "$work" "$build/$program" 1 "$model"
        echo
    done
}
