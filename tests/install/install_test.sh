#!/usr/bin/env bash
# `cmake --install --strip` into a scratch DESTDIR under the prefix /usr:
# every file where the install rules put it and nothing else, the programs
# executable and stripped, the manual pages compressed roff, alphaedit's page
# a link to wideedit's; then `make uninstall` takes every file away again.
#   install_test.sh <build folder> <installed-files.txt>
set -euo pipefail
build=$1
expected=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

source_tree=$(cd "$(dirname "$expected")/../.." && pwd)
DESTDIR="$root" cmake --install "$build" --prefix /usr --strip >/dev/null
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
  [[ $(file -b "$program") == *", stripped"* ]] || fail "$program is not stripped"
done
for page in "$root"/usr/share/man/man1/*.gz; do
  gzip -t "$page" || fail "$page is not gzip"
done
[ "$(readlink "$root/usr/share/man/man1/alphaedit.1.gz")" = wideedit.1.gz ] ||
  fail "alphaedit.1.gz is not a link to wideedit.1.gz"
gzip -dc "$root/usr/share/doc/pagercode/README.md.gz" | cmp -s - "$source_tree/README.md" ||
  fail "README.md.gz is not the repository's README"

make -s -C "$source_tree" uninstall BUILD="$build" DESTDIR="$root" >/dev/null || fail "make uninstall: status $?"
left=$(cd "$root" && find . -type f -o -type l)
[ -z "$left" ] || fail "make uninstall left: $left"
exit $status
