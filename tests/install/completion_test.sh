#!/bin/bash
# The bash completion the build writes: commands, subcommands, options and
# configuration files offered for a few typed prefixes.
# Usage: completion_test.sh BUILD_DIR
set -u
script=$(realpath "$1/completions/wideedit")
helpers=/usr/share/bash-completion/bash_completion
[[ -r $helpers ]] || { echo "bash-completion is not installed: $helpers"; exit 1; }
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
cd "$work" && touch site.cfw notes.txt
# shellcheck disable=SC1090
source "$helpers" && source "$script" || { echo "cannot load $script"; exit 1; }

# The candidates for the command line typed so far (the last word is the one completed).
candidates() {
    COMP_LINE="$*" COMP_POINT=${#COMP_LINE}
    COMP_WORDS=("$@") COMP_CWORD=$(($# - 1))
    COMPREPLY=()
    _wideedit
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
}

failed=0
expect() {
    local want="$1"
    shift
    local got
    got=$(candidates "$@")
    if [[ " $got" != *" $want "* ]]; then
        echo "FAIL: '$*' offers [$got], not $want"
        failed=1
    fi
}
refuse() {
    local unwanted="$1"
    shift
    local got
    got=$(candidates "$@")
    if [[ " $got" == *" $unwanted "* ]]; then
        echo "FAIL: '$*' offers $unwanted: [$got]"
        failed=1
    fi
}

expect read wideedit re
expect register wideedit re
expect --port wideedit program --po
for sub in list show export next-free release import; do expect "$sub" wideedit register ''; done
expect site.cfw wideedit show ''
refuse notes.txt wideedit show ''
expect site.cfw wideedit read -o ''
expect --cap-code wideedit register list --
expect --json wideedit register list --
refuse read wideedit program ''
exit $failed
