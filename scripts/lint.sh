#!/usr/bin/env bash
# Static checks: clang-tidy (the checks in .clang-tidy) over every translation unit under
# src/ and clazy's level-1 checks over every one under src/gui/ (unless the build ran clazy
# as it compiled them, BEXTOR_CLAZY), two at a time. Prints every finding and fails on any,
# or on a file the checkers cannot read.
# Usage: scripts/lint.sh [BUILD_DIR]   (default build-asan/, the test command's clang tree;
# any tree configured with -DCMAKE_EXPORT_COMPILE_COMMANDS=ON will do; the window headers it
# generates are built here first).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-asan}

# The windows include ui_*.h and their moc output, which the build generates.
if grep -q '"[^"]*/src/gui/[^"]*\.cpp"' "$build/compile_commands.json"; then
  cmake --build "$build" --target bextor_gui_autogen >/dev/null
fi

# The translation units of the compile database under one source folder, sorted (none in
# src/gui/ for a build without the windows).
units_under() {
  sed -n 's|^ *"file": "\(.*\)",\{0,1\}$|\1|p' "$build/compile_commands.json" | { grep "^$PWD/$1/" || true; } |
    sort -u
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The checkers read each file with its own includes, not with the build's precompiled headers:
# walking every declaration of a precompiled Qt makes them slower, and a header the file
# forgot to include would go unnoticed.
mkdir "$work/commands"
sed -e 's/ -Winvalid-pch//' -e 's/ -Xclang -include-pch -Xclang [^ ]*//' \
  -e 's/ -Xclang -include -Xclang [^ ]*cmake_pch\.hxx//' -e 's/ -include [^ ]*cmake_pch\.hxx//' \
  "$build/compile_commands.json" >"$work/commands/compile_commands.json"

# Runs one checker on one file; its findings go to a file of their own, so the two parallel
# runs never interleave their lines. A finding or a failure leaves a non-empty file.
check_one() {
  local out=$1 file=$2
  shift 2
  local log
  log="$out/$(echo "${file#"$PWD/"}" | tr / _).txt"
  local status=0
  "$@" "$file" >"$log.all" 2>&1 || status=$?
  grep -v '^[0-9]* warnings\{0,1\} generated\.$' "$log.all" >"$log" || true
  rm "$log.all"
  if ((status)) && [ ! -s "$log" ]; then echo "$file: the checker failed (status $status)" >"$log"; fi
}
export -f check_one

# Runs "$@ FILE" for every file named on standard input, two at a time; prints the findings.
run_checker() {
  local name=$1 start=$SECONDS
  shift
  mkdir -p "$work/$name"
  xargs -P2 -I{} bash -c 'check_one "$@"' _ "$work/$name" {} "$@"
  local files took=$((SECONDS - start))
  files=$(find "$work/$name" -name '*.txt' | wc -l)
  if cat "$work/$name"/*.txt 2>/dev/null | grep -q .; then
    echo "-- $name findings ($files files, $took s):"
    cat "$work/$name"/*.txt
    return 1
  fi
  echo "-- $name: no findings in $files files ($took s)"
}

failed=0
units_under src | run_checker clang-tidy clang-tidy -p "$work/commands" --quiet || failed=1
if grep -q '^BEXTOR_CLAZY:BOOL=ON$' "$build/CMakeCache.txt" 2>/dev/null; then
  echo "-- clazy: checked the windows' files as they compiled (BEXTOR_CLAZY)"
else
  units_under src/gui | run_checker clazy clazy-standalone -p "$work/commands" --checks=level1 \
    --header-filter='/src/[a-z]+/[^/]+$' || failed=1
fi
exit $failed
