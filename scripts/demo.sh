#!/usr/bin/env bash
# Starts the demo from the build folder given as $1.
set -euo pipefail
build=${1:-build}
echo "The programs are not built yet; the demo starts once the editor exists."
