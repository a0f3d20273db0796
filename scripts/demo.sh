#!/usr/bin/env bash
# The demo: a virtual pager (pagersim) in its cradle on a pseudo-terminal, and
# the family menu (pagermenu) in a working folder prepared for it, with the
# 1200-baud wide-area model chosen. P starts wideedit in pager mode: F3 reads
# the pager, F4 programs it, Esc then Y goes back to the menu; 0 leaves.
#   scripts/demo.sh [build-folder]
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
for program in pagermenu pagersetup wideedit alphaedit pagersim; do
    if [[ ! -x "$build/$program" ]]; then
        echo "demo: $build/$program is missing; build first (make build)." >&2
        exit 1
    fi
done

demo_dir="$build/demo"
mkdir -p "$demo_dir"
cradle="$demo_dir/cradle"
state="$demo_dir/pager-state.json"
log="$demo_dir/pagersim.log"
rm -f "$cradle"

# The 1200-baud wide-area pager reports model byte 100.
"$build/pagersim" --family wide --model 100 --link "$cradle" --state "$state" >"$log" 2>&1 &
sim=$!
stop_sim() {
    if kill -0 "$sim" 2>/dev/null; then
        kill -TERM "$sim" 2>/dev/null || true
        wait "$sim" 2>/dev/null || true
    fi
}
trap stop_sim EXIT

# The cradle's device appears once the virtual pager is up (bounded wait).
for _ in $(seq 1 100); do
    [[ -e "$cradle" ]] && break
    if ! kill -0 "$sim" 2>/dev/null; then
        echo "demo: pagersim did not start:" >&2
        cat "$log" >&2
        exit 1
    fi
    sleep 0.05
done
if [[ ! -e "$cradle" ]]; then
    echo "demo: pagersim did not put its cradle at $cradle" >&2
    exit 1
fi

# The working folder: the site settings (built-in, a file already there is
# kept: version 4.70, supervisor password SUPERVISOR) and the files through
# which the editors hand back to the menu, with the cradle's port. An earlier
# demo's stand-in menu file makes way for them.
for handover in KESTRAN.EXE MORVISK.EXE; do
    if [[ -f "$demo_dir/$handover" ]] && [[ "$(cat "$demo_dir/$handover")" == $'#!/bin/sh\nexit 0' ]]; then
        rm -f "$demo_dir/$handover"
    fi
done
if ! prepared=$("$build/pagermenu" --init "$demo_dir" --port "$cradle" 2>&1); then
    echo "$prepared" >&2
    echo "demo: the folder is not fully prepared; an editor may not come back to the menu." >&2
fi

# The menu with model 100 chosen: the 1200-baud wide-area pager in the cradle.
status=0
(cd "$demo_dir" && "$build/pagermenu" --port "$cradle" --family wide --model 100) || status=$?

stop_sim
trap - EXIT
echo
echo "The virtual pager's state file is $state"
echo "(what it holds: its memory, its password and what it received)."
exit "$status"
