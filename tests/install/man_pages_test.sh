#!/usr/bin/env bash
# The manual pages: groff finds nothing to warn about, and each page has the
# sections a reader looks for.
#   man_pages_test.sh <roff page>...
set -euo pipefail
status=0
for page in "$@"; do
  name=$(basename "$page")
  warnings=$(groff -ww -z -man "$page" 2>&1) || true
  if [ -n "$warnings" ]; then
    echo "FAIL: $name: groff says: $warnings"
    status=1
  fi
  sections=(NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" FILES EXAMPLES "SEE ALSO")
  [ "$name" = wideedit.1 ] && sections+=(COMMANDS KEYS "SETTINGS FILE" "CONFIGURATION FILES" ENVIRONMENT)
  text=$(MANWIDTH=80 man -l "$page" 2>&1)
  for section in "${sections[@]}"; do
    if ! grep -qx "$section" <<<"$text"; then
      echo "FAIL: $name has no section $section"
      status=1
    fi
  done
done
exit $status
