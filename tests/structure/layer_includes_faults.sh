#!/usr/bin/env bash
# The layer check on small trees: each case is one file with one include, and
# whether the check lets it pass or what it reports.
#   layer_includes_faults.sh <check script>
set -euo pipefail
check=$1
layers=(platform image link tui config register forms workflow dialogue shell cli)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# file | include | expected: "ok" or a part of the report
cases=(
  'src/link/entry.cpp|image/pager_image.h|ok'
  'src/link/entry.cpp|link/records.h|ok'
  'src/link/wide/link_family.cpp|platform/serial.h|ok'
  'src/forms/fields.h|records.h|ok'
  'src/link/entry.cpp|tui/caution.h|src/link/entry.cpp:3: includes "tui/caution.h": link may not use tui'
  'src/config/alpha/config_family_alpha.cpp|forms/fields.h|config_family_alpha.cpp:3: includes "forms/fields.h": config may not use forms'
  'src/platform/serial.h|shell/program.h|platform may not use shell'
  'src/tui/caution.cpp|../forms/fields.h|src/tui/caution.cpp:3: includes "../forms/fields.h", which climbs out'
  'src/workflow/steps.cpp|tests/workflow/fake_link.h|from tests/'
  'src/workflow/steps.cpp|tools/pagersim/pager_engine.h|from tools/'
  'src/gadgets/gadget.cpp|platform/serial.h|src/gadgets: not a layer'
  'src/dialogue/batch_programming.cpp|workflow/pager_steps.h|ok'
  'src/shell/program.cpp|dialogue/register_boxes.h|ok'
  'src/cli/pager_run.cpp|workflow/batch_image.h|ok'
  'src/cli/front.cpp|shell/program.h|ok'
  'src/workflow/pager_steps.cpp|dialogue/dialogue_keys.h|workflow may not use dialogue, a higher layer'
  'src/cli/pager_run.cpp|dialogue/batch_programming.h|src/cli/pager_run.cpp:3: includes "dialogue/batch_programming.h": cli may not use dialogue, a layer beside it'
  'apps/wideedit_main.cpp|shell/program.h|ok'
  'apps/wideedit_main.cpp|cli/commands.h|ok'
  'apps/wideedit_main.cpp|platform/serial.h|starts the program through shell cli only'
  'tools/pagersim/main.cpp|image/pager_image.h|ok'
  'tools/pagersim/main.cpp|pager_engine.h|ok'
  'tools/pagersim/main.cpp|shell/program.h|a tool uses no layer of the editor'
  'tools/pagermenu/main.cpp|dialogue/dialogue_keys.h|a tool uses no layer of the editor'
  'tools/pagermenu/main.cpp|workflow/pager_steps.h|ok'
)

failures=0
for case in "${cases[@]}"; do
  IFS='|' read -r file include expected <<<"$case"
  tree="$scratch/tree"
  rm -rf "$tree"
  mkdir -p "$tree/$(dirname "$file")"
  printf '// a module\n#include <string>\n#include "%s"\n' "$include" >"$tree/$file"
  if report=$("$check" "$tree" "${layers[@]}" 2>&1); then
    outcome=ok
  else
    outcome=$report
  fi
  if [ "$expected" = ok ]; then
    [ "$outcome" = ok ] && continue
  elif [ "$outcome" != ok ] && [[ $outcome == *"$expected"* ]]; then
    continue
  fi
  echo "FAIL: $file including \"$include\": expected \"$expected\", got \"$outcome\""
  failures=$((failures + 1))
done
[ "$failures" -eq 0 ]
