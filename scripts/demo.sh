#!/usr/bin/env bash
# Runs the main job on the bundled examples. Argument: the build folder.
set -euo pipefail
build="${1:-build/release}"
echo "The demo runs the finite-element program, which is not built yet."
