#!/usr/bin/env bash
# The Debian package of the build: its file list is the install rules', its
# Depends line was computed from the programs' libraries, and each program
# unpacked from it (dpkg -x) answers --version and --help.
#   package_test.sh <build folder> <installed-files.txt>
set -euo pipefail
build=$(cd "$1" && pwd)
expected=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
fail() {
  echo "FAIL: $1"
  status=1
}

(cd "$build" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1) || {
  cat "$scratch/cpack.log"
  exit 1
}
deb=$(ls "$scratch"/out/*.deb)
[ "$(dpkg-deb -f "$deb" Package)" = pagercode ] || fail "package name"
[ -n "$(dpkg-deb -f "$deb" Version)" ] || fail "no version"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no maintainer"

files=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' | sed 's|^\./||' | sort)
if [ "$files" != "$(sort "$expected")" ]; then
  fail "package files differ from $expected:"
  diff <(sort "$expected") <(echo "$files") || true
fi

# Each library the programs link is named, with a version from its symbols.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libncursesw6 libudev1 libsqlite3-0; do
  [[ ", $depends" == *", $library (>= "* ]] || fail "Depends lacks $library: $depends"
done

dpkg -x "$deb" "$scratch/root"
for program in wideedit alphaedit pagersim pagermenu pagersetup; do
  path="$scratch/root/usr/bin/$program"
  version=$("$path" --version 2>&1) || fail "$program --version: status $?"
  [[ $version == "$program "* ]] || fail "$program --version says: $version"
  help=$("$path" --help 2>&1) || fail "$program --help: status $?"
  [[ $help == Usage:* ]] || fail "$program --help says: $(head -1 <<<"$help")"
done
exit $status
