#!/usr/bin/env bash
# Sets up the machine, builds the optimised preset and runs every test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --test
cmake --preset default
cmake --build --preset default
ctest --preset default
