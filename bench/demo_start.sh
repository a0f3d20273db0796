#!/usr/bin/env bash
# From `make demo` on a fresh clone to the family menu on the screen.
#   bench/demo_start.sh [repository]     (default: this checkout, as committed)
# Clones the repository into a scratch folder, runs `make demo` there in an
# 80 x 25 tmux pane (on a tmux server of its own) and notes the seconds until
# "FAMILY MENU" shows; then leaves the menu with 0. The packages must be
# installed already (the goal is for a machine whose packages are there); no
# compiler cache is used. Prints the figure.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repository=${1:-$(cd "$here/.." && pwd)}
work=$(mktemp -d "${TMPDIR:-/tmp}/pager-demo-bench.XXXXXX")
socket="$work/tmux.socket"
cleanup() {
    tmux -S "$socket" kill-server 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

git clone --quiet "$repository" "$work/clone"
started=$(date +%s.%N)
tmux -S "$socket" -f /dev/null new-session -d -x 80 -y 25 \
    "cd '$work/clone' && env -u CMAKE_CXX_COMPILER_LAUNCHER make demo; echo demo-ended; sleep 600"
tmux -S "$socket" set-option -g status off >/dev/null

shown=""
for _ in $(seq 1 6000); do  # at most ten minutes
    screen=$(tmux -S "$socket" capture-pane -p 2>/dev/null || true)
    if grep -q "FAMILY MENU" <<<"$screen"; then
        shown=$(date +%s.%N)
        break
    fi
    if grep -q "demo-ended" <<<"$screen"; then break; fi
    sleep 0.1
done
if [[ -z "$shown" ]]; then
    echo "demo_start: the menu never showed; the pane held:" >&2
    tmux -S "$socket" capture-pane -p >&2 || true
    exit 1
fi
tmux -S "$socket" send-keys 0
seconds=$(awk -v a="$started" -v b="$shown" 'BEGIN { printf "%.1f", b - a }')
log="$work/clone/build/demo-build.log"
echo "make demo on a fresh clone, $(nproc) cores: the menu after $seconds s"
echo "(the demo's build log: $(wc -l <"$log") lines)"
