#!/usr/bin/env bash
# `cmake --install` into a scratch DESTDIR under the prefix /usr: every file
# where the install rules put it and nothing else, the programs executable,
# the manual pages compressed roff, alphaedit's page pointing to wideedit's.
#   install_test.sh <build folder> <installed-files.txt>
set -euo pipefail
build=$1
expected=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
status=0
fail() {
  echo "FAIL: $1"
  status=1
}

found=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort)
if [ "$found" != "$(sort "$expected")" ]; then
  fail "installed files differ from $expected:"
  diff <(sort "$expected") <(echo "$found") || true
fi
for program in "$root"/usr/bin/*; do
  [ -x "$program" ] || fail "$program is not executable"
done
for page in "$root"/usr/share/man/man1/*.gz; do
  gzip -t "$page" || fail "$page is not gzip"
done
[ "$(gzip -dc "$root/usr/share/man/man1/alphaedit.1.gz")" = ".so man1/wideedit.1" ] ||
  fail "alphaedit.1 does not point to wideedit.1"
cmp -s "$root/usr/share/doc/pagercode/README.md" "$(dirname "$expected")/../../README.md" ||
  fail "README.md is not the repository's"
exit $status
