#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need, when
# any of them is missing. Runs as root (or through sudo when it is there).
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libncurses-dev ncurses-term
  googletest libgtest-dev libgmock-dev
  libbenchmark-dev
  tmux
  nlohmann-json3-dev libcli11-dev
  clang libclang-rt-14-dev
  libsqlite3-dev
  libcsv-dev
  libudev-dev
  libpq-dev postgresql
  scdoc groff man-db dpkg-dev file
  clang-tidy clang-format
  python3-jsonschema
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
