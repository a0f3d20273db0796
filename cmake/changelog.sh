#!/bin/sh
# The package's changelog in Debian's format, from the project's history: one
# entry for the version with a line for each commit (newest first), signed by
# the maintainer on the date of the given epoch. A tree without its history
# gets the entry with a single line.
#   changelog.sh <source tree> <version> <maintainer> <epoch> > changelog
set -eu
tree=$1 version=$2 maintainer=$3 epoch=$4

subjects=$(git -C "$tree" log --format=%s 2>/dev/null) || subjects=""
[ -n "$subjects" ] || subjects="Release $version."

echo "pagercode ($version) unstable; urgency=medium"
echo
# Each subject a bullet, wrapped at word ends to 78 columns.
printf '%s\n' "$subjects" | awk '
  { line = $0; lead = "  * "
    while (length(line) > 74) {
      cut = 74
      while (cut > 1 && substr(line, cut + 1, 1) != " ") cut--
      if (cut == 1) cut = 74
      piece = substr(line, 1, cut); sub(/ +$/, "", piece)
      print lead piece; lead = "    "
      line = substr(line, cut + 1); sub(/^ +/, "", line)
    }
    if (length(line) > 0) print lead line
  }'
echo
echo " -- $maintainer  $(LC_ALL=C date -u -R -d "@$epoch")"
