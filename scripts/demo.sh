#!/usr/bin/env bash
# The demo: one virtual pager of each family (pagersim) in a cradle of its
# own on a pseudo-terminal, and the family menu (pagermenu) in a working
# folder prepared for them, with the 1200-baud wide-area model chosen. The
# menu's port follows the chosen model's family, so whichever model is
# chosen, P starts its editor on a cradle holding a pager of that family:
# F3 reads it, F4 programs it, Esc then Y goes back to the menu; 0 leaves.
#   scripts/demo.sh [--build] [build-folder] [cmake options...]
# The working folder is <build-folder>/demo, or $DEMO_DIR when set.
# With --build (make demo) it first configures the folder, when it has no
# build yet, and builds the five programs only: a line per step on the
# terminal, everything the compiler says in <build-folder>/demo-build.log.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_first=0
if [[ "${1:-}" == "--build" ]]; then
    build_first=1
    shift
fi
build_arg=${1:-build}
[[ $# -gt 0 ]] && shift

programs=(wideedit alphaedit pagermenu pagersetup pagersim)

# Configures (when needed) and builds the five programs, quietly.
build_programs() {
    mkdir -p "$build_arg"
    local build log started
    build=$(cd "$build_arg" && pwd)
    log="$build/demo-build.log"
    : >"$log"
    started=$SECONDS
    fail() {
        echo "demo: $1 failed. The end of $log:" >&2
        tail -n 25 "$log" >&2
        exit 1
    }
    echo "demo: building the five programs (the compiler's output: $log)"
    if [[ -f "$build/CMakeCache.txt" ]]; then
        echo "demo: [1/2] $build is configured"
    else
        echo "demo: [1/2] configuring $build ..."
        (cd "$source_dir" && cmake --preset default -B "$build" "$@") >>"$log" 2>&1 || fail "Configuring"
    fi
    echo "demo: [2/2] compiling ${programs[*]} ..."
    cmake --build "$build" -j "${JOBS:-$(nproc)}" --target demo_programs >>"$log" 2>&1 || fail "Compiling"
    echo "demo: built in $((SECONDS - started)) s; starting the virtual pagers and the menu"
}

if [[ $build_first -eq 1 ]]; then
    build_programs "$@"
fi

build=$(cd "$build_arg" && pwd)
for program in "${programs[@]}"; do
    if [[ ! -x "$build/$program" ]]; then
        echo "demo: $build/$program is missing; build first (make demo builds it)." >&2
        exit 1
    fi
done

demo_dir=${DEMO_DIR:-$build/demo}
mkdir -p "$demo_dir"

# One virtual pager per family: the 1200-baud models (model bytes 100 and 101).
sims=()
stop_sims() {
    for sim in "${sims[@]}"; do
        if kill -0 "$sim" 2>/dev/null; then
            kill -TERM "$sim" 2>/dev/null || true
            wait "$sim" 2>/dev/null || true
        fi
    done
    sims=()
}
trap stop_sims EXIT

# start_sim FAMILY MODEL: the pager's cradle is $demo_dir/cradle-FAMILY.
start_sim() {
    local family=$1 model=$2
    local cradle="$demo_dir/cradle-$family" log="$demo_dir/pagersim-$family.log"
    rm -f "$cradle"
    "$build/pagersim" --family "$family" --model "$model" --link "$cradle" \
        --state "$demo_dir/pager-state-$family.json" >"$log" 2>&1 &
    local sim=$!
    sims+=("$sim")
    # The cradle's device appears once the virtual pager is up (bounded wait).
    for _ in $(seq 1 100); do
        [[ -e "$cradle" ]] && return 0
        if ! kill -0 "$sim" 2>/dev/null; then
            echo "demo: pagersim ($family) did not start:" >&2
            cat "$log" >&2
            exit 1
        fi
        sleep 0.05
    done
    echo "demo: pagersim did not put its cradle at $cradle" >&2
    exit 1
}
start_sim wide 100
start_sim alpha 101

# The working folder: the site settings (built-in, a file already there is
# kept: version 4.70, supervisor password SUPERVISOR) and the files through
# which the editors hand back to the menu. An earlier demo's stand-in menu
# file and its single cradle make way.
rm -f "$demo_dir/cradle"
for handover in KESTRAN.EXE MORVISK.EXE; do
    if [[ -f "$demo_dir/$handover" ]] && [[ "$(cat "$demo_dir/$handover")" == $'#!/bin/sh\nexit 0' ]]; then
        rm -f "$demo_dir/$handover"
    fi
done
if ! prepared=$("$build/pagermenu" --init "$demo_dir" 2>&1); then
    echo "$prepared" >&2
    echo "demo: the folder is not fully prepared; an editor may not come back to the menu." >&2
fi

# The menu with model 100 chosen; each family's editor gets its family's cradle.
status=0
(cd "$demo_dir" && "$build/pagermenu" --wide-port "$demo_dir/cradle-wide" \
    --alpha-port "$demo_dir/cradle-alpha" --family wide --model 100) || status=$?

stop_sims
trap - EXIT
echo
echo "What the virtual pagers hold (memory, password, what they received):"
echo "  $demo_dir/pager-state-wide.json"
echo "  $demo_dir/pager-state-alpha.json"
exit "$status"
