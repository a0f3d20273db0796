#!/usr/bin/env bash
# Installs the Debian packages that are missing: those the build needs
# (make build, make install, make package), and with --tests also those the
# tests, the checks and the fuzzers need (make check). The names are
# Debian's unversioned ones, so one list serves Debian 12 and 13. Runs as
# root, or through sudo when it is there.
#   install-deps.sh [--tests]
set -euo pipefail

# The compiler, the libraries the programs link, the unit tests' libraries
# (the default build compiles the tests), the manual pages and the package.
build_packages=(
  build-essential cmake pkg-config
  libncurses-dev
  nlohmann-json3-dev libcli11-dev
  libsqlite3-dev
  libcsv-dev
  libudev-dev
  libpq-dev
  googletest libgtest-dev libgmock-dev
  scdoc dpkg-dev file
)

# Running the tests: real terminals, a scratch PostgreSQL server, the checks
# of the manual pages and the package, the fuzzers, the code's form.
test_packages=(
  tmux ncurses-term
  postgresql
  groff man-db mandoc
  lintian devscripts bash-completion
  clang libclang-rt-dev
  clang-tidy clang-format
  python3-jsonschema
)

packages=("${build_packages[@]}")
case "${1:-}" in
--tests) packages+=("${test_packages[@]}") ;;
"") ;;
*)
  echo "usage: $0 [--tests]" >&2
  exit 2
  ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "$0: these packages are missing: ${missing[*]}" >&2
    echo "$0: run as root, or install sudo" >&2
    exit 1
  fi
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
