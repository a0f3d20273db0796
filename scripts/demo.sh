#!/usr/bin/env bash
# The demo: a virtual pager (pagersim) in its cradle on a pseudo-terminal, and
# wideedit in pager mode for the 1200-baud model connected to it. Press F3 to
# read the pager, F4 to program it, Esc to leave.
#   scripts/demo.sh [build-folder]
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
for program in wideedit pagersim; do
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

# Site settings as the family's setup utility leaves them: version 4.70, the
# supervisor password SUPERVISOR (character codes, last character first), the
# standard colours and the 2400-baud flag. A file already there is kept.
if [[ ! -e "$demo_dir/zendomar.sys" ]]; then
    printf '4.70 82 79 83 73 86 82 69 80 85 83\r\n%s 1\r\n' \
        '07 00 07 00 07 00 00 07 08 00 07 08 00 07 07 00 07 00 07 00' >"$demo_dir/zendomar.sys"
fi

# On leaving, wideedit hands over to its family menu program in the current
# directory; the demo has none, so a stand-in just ends there.
cat >"$demo_dir/KESTRAN.EXE" <<'MENU'
#!/bin/sh
exit 0
MENU
chmod +x "$demo_dir/KESTRAN.EXE"

# Pager mode (help selector 0), model 100: the 1200-baud wide-area pager.
status=0
(cd "$demo_dir" && "$build/wideedit" --port "$cradle" 0 100) || status=$?

stop_sim
trap - EXIT
echo
echo "The virtual pager's state file is $state"
echo "(what it holds: its memory, its password and what it received)."
exit "$status"
