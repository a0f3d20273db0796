#!/usr/bin/env bash
# The manual pages: groff and mandoc find nothing to warn about, no word is
# hyphenated, the examples are literal (a long port path stays whole), and
# each page has the sections a reader looks for.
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
  if command -v mandoc >/dev/null; then
    lint=$(mandoc -T lint -W warning "$page" 2>&1) || true
    if [ -n "$lint" ]; then
      echo "FAIL: $name: mandoc says: $lint"
      status=1
    fi
  fi
  sections=(NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" FILES EXAMPLES "SEE ALSO")
  [ "$name" = wideedit.1 ] && sections+=(COMMANDS KEYS "SETTINGS FILE" "CONFIGURATION FILES" ENVIRONMENT)
  text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>&1)
  if grep -q -- '[[:alpha:]]‐$' <<<"$text"; then
    echo "FAIL: $name hyphenates: $(grep -- '[[:alpha:]]‐$' <<<"$text" | head -3)"
    status=1
  fi
  if [ "$name" = wideedit.1 ] &&
    ! grep -q -- "--port /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0 0 97$" <<<"$text"; then
    echo "FAIL: $name: the by-id example is not one literal line"
    status=1
  fi
  for section in "${sections[@]}"; do
    if ! grep -qx "$section" <<<"$text"; then
      echo "FAIL: $name has no section $section"
      status=1
    fi
  done
done
exit $status
