#!/usr/bin/env bash
# The Debian package of the build: its file list is the install rules', its
# Depends line was computed from the programs' libraries, each program
# unpacked from it (dpkg -x) answers --version (with the copyright and the
# licence) and --help and is hardened, a second packaging gives the same
# files, the pages carry the source's date, and lintian (when installed)
# finds nothing.
#   package_test.sh <build folder> <installed-files.txt> [hardened|instrumented]
# A sanitizer or fuzzer build is instrumented, not hardened: its programs are
# not held to the hardening check.
set -euo pipefail
build=$(cd "$1" && pwd)
expected=$2
hardening=${3:-hardened}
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
(cd "$build" && cpack -G DEB -B "$scratch/again" >"$scratch/cpack.log" 2>&1) || {
  cat "$scratch/cpack.log"
  exit 1
}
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

[ "$(dpkg-deb -f "$deb" Section)" = comm ] || fail "section $(dpkg-deb -f "$deb" Section)"

dpkg -x "$deb" "$scratch/root"
dpkg -x "$scratch"/again/*.deb "$scratch/root-again"
digests() { (cd "$1" && find . -type f -exec sha256sum {} + | sort -k2); }
[ "$(digests "$scratch/root")" = "$(digests "$scratch/root-again")" ] ||
  fail "two packagings of one build differ: $(diff <(digests "$scratch/root") <(digests "$scratch/root-again"))"

for program in wideedit alphaedit pagersim pagermenu pagersetup; do
  path="$scratch/root/usr/bin/$program"
  version=$("$path" --version 2>&1) || fail "$program --version: status $?"
  [[ $version == "$program "* ]] || fail "$program --version says: $version"
  [[ $version == *$'\nCopyright (C) 2027 The pagercode developers\nLicense MIT'* ]] ||
    fail "$program --version names no copyright and licence: $version"
  help=$("$path" --help 2>&1) || fail "$program --help: status $?"
  [[ $help == Usage:* ]] || fail "$program --help says: $(head -1 <<<"$help")"
  # Control-flow protection is left out: its mark needs the C runtime built
  # with it, which Debian 12's is not.
  if [ "$hardening" = hardened ] && command -v hardening-check >/dev/null; then
    hardening-check --nocfprotection "$path" >"$scratch/hardening.txt" 2>&1 || fail "$(cat "$scratch/hardening.txt")"
  fi
done

doc="$scratch/root/usr/share/doc/pagercode"
head -1 "$doc/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "copyright is not in the machine-readable format"
grep -q '^License: Expat' "$doc/copyright" || fail "copyright names no MIT (Expat) licence"
gzip -dc "$doc/changelog.gz" | head -1 | grep -q "^pagercode ($(dpkg-deb -f "$deb" Version)) " ||
  fail "changelog does not open with this version: $(gzip -dc "$doc/changelog.gz" | head -1)"

# The manual pages carry the date of the source, not of the build.
epoch=${SOURCE_DATE_EPOCH:-$(cat "$build/doc/source-date")}
page_date=$(gzip -dc "$scratch/root/usr/share/man/man1/wideedit.1.gz" | awk '/^\.TH/ {print $4}' | tr -d '"')
[ "$page_date" = "$(date -u -d "@$epoch" +%F)" ] || fail "wideedit.1 is dated $page_date"

if command -v lintian >/dev/null; then
  findings=$(lintian --pedantic "$deb" 2>&1 | grep -E '^[EW]: ') || true
  [ -z "$findings" ] || fail "lintian: $findings"
fi
exit $status
