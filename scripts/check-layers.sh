#!/usr/bin/env bash
# Checks that every #include follows the layers: code in src/<layer> includes
# only its own layer and the layers below it, nothing of the tests, tools or
# programs, and no path that climbs out of its folder; the programs' mains
# (apps/) include only the top layers; the tools include no editor layer
# (dialogue, shell, cli); and a layer stays off the layers set beside it
# (the command line uses the headless workflow, never the editor's dialogue).
#   scripts/check-layers.sh <source root> <layer>...    layers lowest first
# Prints one line per wrong include and exits 1 when there is any.
set -euo pipefail
root=$1
shift
layers=("$@")
top_layers=(shell cli)
editor_layers=(dialogue shell cli)
# "<layer>:<layer below it>": the first may not use the second.
beside=(cli:dialogue)

declare -A rank=()
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done
status=0

fail() {
  echo "$1"
  status=1
}

is_in() {
  local item=$1
  shift
  for x in "$@"; do [ "$x" = "$item" ] && return 0; done
  return 1
}

# Prints "<line>:<included path>" for each quoted include of a file.
includes_of() {
  grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$1" |
    sed -E 's/^([0-9]+):[^"]*"([^"]*)".*/\1:\2/' || true
}

# The checks every file of the tree shares; $2 names who may include what.
check_common() {
  local file=$1 line=$2 path=$3
  local first=${path%%/*}
  if [[ $path == ../* || $path == */../* ]]; then
    fail "$file:$line: includes \"$path\", which climbs out of its folder"
  elif [ "$first" != "$path" ] && is_in "$first" tests fuzz bench apps tools; then
    fail "$file:$line: includes \"$path\" from $first/"
  else
    return 1
  fi
}

if [ -d "$root/src" ]; then
  for dir in "$root"/src/*/; do
    layer=$(basename "$dir")
    if [ -z "${rank[$layer]+set}" ]; then
      fail "src/$layer: not a layer (add it to PAGER_LAYERS in CMakeLists.txt)"
      continue
    fi
    while IFS= read -r -d '' file; do
      rel=${file#"$root"/}
      while IFS=: read -r line path; do
        [ -n "$line" ] || continue
        check_common "$rel" "$line" "$path" && continue
        used=${path%%/*}
        [ "$used" != "$path" ] || continue
        [ -n "${rank[$used]+set}" ] || continue
        if [ "${rank[$used]}" -gt "${rank[$layer]}" ]; then
          fail "$rel:$line: includes \"$path\": $layer may not use $used, a higher layer"
        elif is_in "$layer:$used" "${beside[@]}"; then
          fail "$rel:$line: includes \"$path\": $layer may not use $used, a layer beside it"
        fi
      done < <(includes_of "$file")
    done < <(find "$dir" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
  done
fi

# apps/ and tools/<tool>/: which layers each may include.
check_programs() {
  local folder=$1 what=$2
  shift 2
  [ -d "$root/$folder" ] || return 0
  while IFS= read -r -d '' file; do
    rel=${file#"$root"/}
    while IFS=: read -r line path; do
      [ -n "$line" ] || continue
      check_common "$rel" "$line" "$path" && continue
      used=${path%%/*}
      [ "$used" != "$path" ] || continue
      [ -n "${rank[$used]+set}" ] || continue
      if ! is_in "$used" "$@"; then
        fail "$rel:$line: includes \"$path\": $what"
      fi
    done < <(includes_of "$file")
  done < <(find "$root/$folder" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
}

tool_layers=()
for layer in "${layers[@]}"; do is_in "$layer" "${editor_layers[@]}" || tool_layers+=("$layer"); done
check_programs apps "a program's main starts the program through ${top_layers[*]} only" "${top_layers[@]}"
check_programs tools "a tool uses no layer of the editor's own (${editor_layers[*]})" "${tool_layers[@]}"

exit $status
