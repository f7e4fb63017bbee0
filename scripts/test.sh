#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test:
#  - the layer check (scripts/check-layers.sh);
#  - one clang tree with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/) that
#    builds the programs, every test program and the libFuzzer harnesses from the same
#    instrumented libraries: every test program runs there, side by side, then each harness
#    replays its stored corpus and fuzzes for a bounded number of inputs and time;
#  - the test tone under ThreadSanitizer too (build-tsan/);
#  - clazy on src/gui/ as the sanitizer tree compiles it, clang-tidy on src/ over that tree's
#    compile commands (scripts/lint.sh);
#  - the normal, optimised tree (build/), which builds only the programs and the benchmarks:
#    the installation and the Debian package (scripts/check-install.sh), each benchmark once
#    briefly, and the command line's end-to-end and refusal tests, which measure memory and
#    time as a user's build spends them.
# It ends with a table of how long each stage, test program and fuzz harness took.
set -euo pipefail
cd "$(dirname "$0")/.."

work=$(mktemp -d)
table=()    # "seconds|name" per finished stage, each followed by the lines of its parts
parts=()    # the parts of the running stage: a test program, a fuzz harness
stage_name="" stage_start=0
begin_stage() {
  end_stage
  stage_name=$1 stage_start=$SECONDS
  echo "== $1"
}
end_stage() {
  if [ -n "$stage_name" ]; then
    table+=("$((SECONDS - stage_start))|$stage_name${1:-}" "${parts[@]}")
  fi
  stage_name="" parts=()
}
print_table() {
  local status=$? entry mark=""
  ((status == 0)) || mark=" (stopped here)"
  end_stage "$mark"
  echo
  echo "== Stages (seconds)"
  for entry in "${table[@]}"; do printf '%7s  %s\n' "${entry%%|*}" "${entry#*|}"; done
  printf '%7s  %s\n' "$SECONDS" "in all"
  rm -rf "$work"
  exit "$status"
}
trap print_table EXIT

# Runs the tests of a tree with the given ctest arguments, two programs at a time; prints
# ctest's summary and every failure, adds a line per program to the table, fails as ctest does.
run_ctest() {
  local tree=$1 log status=0 line
  shift
  log="$work/ctest-$(basename "$tree").log"
  (cd "$tree" && ctest -j2 --output-on-failure "$@") >"$log" 2>&1 || status=$?
  grep -v -e '^ *Start *[0-9]*:' -e '^ *[0-9]*/[0-9]* Test *#.* Passed ' -e '^Test project ' "$log" | sed '/^$/d'
  while IFS= read -r line; do
    parts+=("$(sed 's/.* \([0-9.]*\) sec$/\1/' <<<"$line")|    $(sed 's/.*Test *#[0-9]*: \([^ ]*\) .*/\1/' <<<"$line")")
  done < <(grep '^ *[0-9]*/[0-9]* Test *#.* sec$' "$log")
  return $status
}

begin_stage "Packages"
bash scripts/setup.sh

begin_stage "Layer check"
bash scripts/check-layers.sh

begin_stage "Sanitizer tree: build (clang, ASan+UBSan, clazy, tests and fuzz harnesses)"
cmake -S . -B build-asan -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE= \
  -DCMAKE_CXX_FLAGS=-gline-tables-only -DBEXTOR_SANITIZE=ON -DBEXTOR_FUZZ=ON -DBEXTOR_CLAZY=ON \
  -DBEXTOR_BENCH=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
cmake --build build-asan

begin_stage "Sanitizer tree: every test program"
# The tone listens in real time: it runs after the rest, beside its ThreadSanitizer run.
run_ctest build-asan -L 'core|plot|gui'

begin_stage "Test tone under ASan+UBSan and under ThreadSanitizer"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBEXTOR_TSAN=ON -DBEXTOR_GUI=OFF -DBEXTOR_BENCH=OFF >/dev/null
cmake --build build-tsan --target test_tone
tsan_status=0
TSAN_OPTIONS="suppressions=$PWD/tests/audio/tsan.supp halt_on_error=1" build-tsan/bin/test_tone \
  >"$work/tsan.log" 2>&1 &
tsan_pid=$!
run_ctest build-asan -L audio
wait "$tsan_pid" || tsan_status=$?
if ((tsan_status)); then
  cat "$work/tsan.log"
  exit 1
fi
echo "-- under ThreadSanitizer: $(tail -n 1 "$work/tsan.log")"

begin_stage "Fuzzing what users' files reach (sanitizer tree)"
# Runs one harness from a copy of its seed corpus on at most $3 inputs of up to 64 KiB, for
# at most 150 s. A crash, a hang (10 s on one input), a sanitizer report or an uncaught
# exception ends it with a failure status and leaves the input in build-asan/NAME-*.
fuzz_harness() {
  mkdir -p "$work/$1" && cp "$2"/* "$work/$1/"
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 build-asan/bin/$1 -runs="$3" -max_total_time=150 \
    -max_len=65536 -len_control=0 -timeout=10 -seed=1 -print_final_stats=0 -artifact_prefix="build-asan/$1-" \
    "$work/$1" >"$work/$1.log" 2>&1
}
declare -A fuzzing=()  # pid -> "name:start"
failed=0
# Waits for one of the running harnesses and reports it.
finish_harness() {
  local pid status=0 name started
  wait -n -p pid "${!fuzzing[@]}" || status=$?
  IFS=: read -r name started <<<"${fuzzing[$pid]}"
  unset "fuzzing[$pid]"
  if ((status == 0)); then
    echo "-- $name: $(tail -n 1 "$work/$name.log")"
    parts+=("$((SECONDS - started))|    $name")
  else
    parts+=("$((SECONDS - started))|    $name (failed)")
    echo "-- $name FAILED (input saved as build-asan/$name-*):"
    sed -n '/ERROR\|runtime error\|terminate called\|ALARM/,$p' "$work/$name.log" | head -n 80
    failed=1
  fi
}
# Two at a time, one per core, the longest first: each starts as soon as a core is free.
for harness in fuzz_driver:fuzz/corpus-driver:80000 fuzz_settings:fuzz/corpus-settings:11000 \
               fuzz_project:fuzz/corpus-project:14000 fuzz_readers:fuzz/corpus:50000; do
  ((${#fuzzing[@]} < 2)) || finish_harness
  IFS=: read -r name corpus runs <<<"$harness"
  fuzz_harness "$name" "$corpus" "$runs" &
  fuzzing[$!]="$name:$SECONDS"
done
while ((${#fuzzing[@]})); do finish_harness; done
if ((failed)); then exit 1; fi

begin_stage "Static checks: clang-tidy on src/"
bash scripts/lint.sh build-asan

begin_stage "Normal tree: build (programs and benchmarks)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DBEXTOR_TEST_PROGRAMS=OFF >/dev/null
cmake --build build

begin_stage "Normal tree: installation and Debian package"
bash scripts/check-install.sh build

begin_stage "Normal tree: the command line's tests and each benchmark once"
run_ctest build -L 'cli|bench'
