#!/usr/bin/env bash
# Installs what is needed, builds Bextor and starts it (arguments go to the program).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# The same tree as the test command's optimised one: the programs and the benchmarks.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DBEXTOR_TEST_PROGRAMS=OFF >/dev/null
cmake --build build
exec build/bin/bextor "$@"
