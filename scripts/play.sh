#!/usr/bin/env bash
# Sets up the machine, builds the game and starts it in a window. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default
cmake --build --preset default --target ashgrove
exec ./build/default/ashgrove "$@"
