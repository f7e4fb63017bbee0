#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: the libFuzzer harnesses for a
# bounded number of inputs, the core and window tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, the test tone under ThreadSanitizer, the static checks of
# scripts/lint.sh, the installation and the Debian package (scripts/check-install.sh), and
# finally every test of the normal build, the benchmarks once briefly among them (ctest's
# summary is the last line).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

echo "== Fuzzing what users' files reach"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DBEXTOR_FUZZ=ON >/dev/null
cmake --build build-fuzz
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Runs one harness from a copy of its seed corpus on at most $3 inputs of up to 64 KiB, for
# at most 150 s. A crash, a hang (10 s on one input), a sanitizer report or an uncaught
# exception ends it with a failure status and leaves the input in build-fuzz/NAME-*.
fuzz_harness() {
  mkdir -p "$work/$1" && cp "$2"/* "$work/$1/"
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 build-fuzz/bin/$1 -runs="$3" -max_total_time=150 \
    -max_len=65536 -len_control=0 -timeout=10 -seed=1 -print_final_stats=0 -artifact_prefix="build-fuzz/$1-" \
    "$work/$1" >"$work/$1.log" 2>&1
}
# Two at a time, one per core.
harnesses=(fuzz_readers:fuzz/corpus:50000 fuzz_driver:fuzz/corpus-driver:80000
           fuzz_project:fuzz/corpus-project:14000 fuzz_settings:fuzz/corpus-settings:11000)
failed=0
for ((i = 0; i < ${#harnesses[@]}; i += 2)); do
  pids=()
  for harness in "${harnesses[@]:i:2}"; do
    IFS=: read -r name corpus runs <<<"$harness"
    fuzz_harness "$name" "$corpus" "$runs" &
    pids+=("$name:$!")
  done
  for entry in "${pids[@]}"; do
    name=${entry%%:*}
    if wait "${entry#*:}"; then
      echo "-- $name: $(tail -n 1 "$work/$name.log")"
    else
      echo "-- $name FAILED (input saved as build-fuzz/$name-*):"
      sed -n '/ERROR\|runtime error\|terminate called\|ALARM/,$p' "$work/$name.log" | head -n 80
      failed=1
    fi
  done
done
if ((failed)); then exit 1; fi

echo "== Core and window tests with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBEXTOR_SANITIZE=ON -DBEXTOR_GUI=ON \
  -DBEXTOR_BENCH=OFF >/dev/null
cmake --build build-asan
(cd build-asan && ctest -L 'core|gui' --output-on-failure | tail -n 6)

echo "== The test tone under ThreadSanitizer"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBEXTOR_TSAN=ON -DBEXTOR_GUI=OFF \
  -DBEXTOR_BENCH=OFF >/dev/null
cmake --build build-tsan --target test_tone
TSAN_OPTIONS="suppressions=$PWD/tests/audio/tsan.supp halt_on_error=1" build-tsan/bin/test_tone | tail -n 1

echo "== The normal build and its static checks: layers, clang-tidy on src/, clazy on src/gui/"
bash scripts/check-layers.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
cmake --build build
bash scripts/lint.sh build
bash scripts/check-install.sh build

echo "== All tests"
cd build && ctest --output-on-failure
