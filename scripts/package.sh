#!/usr/bin/env bash
# Builds the program and its Debian package (build/torvi_<version>_<arch>.deb).
# Install it on a workstation with: apt-get install ./build/torvi_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
cd build
cpack -G DEB
ls -1 "$PWD"/torvi_*.deb
