#!/usr/bin/env bash
# Checks the installation of a build (default: build/): installs it into a temporary prefix,
# moves that prefix elsewhere and runs both programs from there (they find their data next to
# themselves, wherever the prefix lies), validates the desktop entry and the file types, checks
# that bextor-cli's manual page describes every command and option its --help lists, and builds
# the Debian package and checks what it holds and depends on.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")

echo "== The installation: a moved prefix, the desktop files, the manual page, the Debian package"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "check-install: $*" >&2
  exit 1
}

# The files every installation holds, relative to its prefix.
key_files=(
  bin/bextor bin/bextor-cli
  share/bextor/version.ini share/bextor/readme.txt share/bextor/help/HTML/index.html
  share/bextor/unitindex_default_metric.dat "share/bextor/projects/Vented box W200.bpr"
  share/bextor/drivers/sample_w200.bdr
  share/applications/bextor.desktop
  share/icons/hicolor/scalable/apps/bextor.svg
  share/mime/packages/bextor.xml
  share/man/man1/bextor-cli.1
)

cmake --install "$build" --prefix "$work/installed" >/dev/null
prefix="$work/moved elsewhere/usr"
mkdir -p "$(dirname "$prefix")" && mv "$work/installed" "$prefix"
for file in "${key_files[@]}"; do
  [ -e "$prefix/$file" ] || fail "not installed: $file"
done

# A user who never ran Bextor: the first run fills the documents folder from the prefix's data.
run() {
  env HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" QT_QPA_PLATFORM=offscreen "$@"
}
mkdir -p "$work/home"
expected_version=$(tr -d '\r' <data/version.ini | sed -n 's/^Number=//p')
cli_version=$(run "$prefix/bin/bextor-cli" --version)
gui_version=$(run "$prefix/bin/bextor" --version)
[ "$cli_version" = "$expected_version" ] || fail "bextor-cli --version printed '$cli_version'"
[ "$gui_version" = "$expected_version" ] || fail "bextor --version printed '$gui_version'"
echo "-- bextor-cli --version: $cli_version; bextor --version: $gui_version"
example="$work/home/Documents/Bextor/projects/Vented box W200.bpr"
rows=$(run "$prefix/bin/bextor-cli" curve "$example" --type 2 --points 3 | grep -c '^[0-9]')
[ "$rows" = 3 ] || fail "the example project copied from the prefix gave $rows rows instead of 3"
echo "-- bextor-cli curve on the example project the first run copied from the prefix: $rows rows"

# Hints pass (the entry names two main categories, Sound & Video and Science, on purpose).
validation=$(desktop-file-validate "$prefix/share/applications/bextor.desktop") &&
  ! grep -q ': \(error\|warning\):' <<<"$validation" || fail "desktop entry refused: $validation"
grep -q '^Exec=bextor %F$' "$prefix/share/applications/bextor.desktop" || fail "desktop entry: Exec"
xmllint --noout "$prefix/share/mime/packages/bextor.xml"
XDG_DATA_DIRS="$prefix/share" update-mime-database "$prefix/share/mime"
for glob in 'application/x-bextor-project:*.bpr' 'application/x-bextor-driver:*.bdr'; do
  grep -qF ":$glob" "$prefix/share/mime/globs2" || fail "file type not defined: $glob"
done
echo "-- desktop entry and file types valid"

# Every command of bextor-cli --help has a section in the manual page, and every option of a
# command's --help is described there.
manual=$(sed 's/\\-/-/g' "$prefix/share/man/man1/bextor-cli.1")
commands=$(run "$prefix/bin/bextor-cli" --help | sed -n '/^Subcommands:/,$s/^  \([a-z]\+\) .*/\1/p')
[ -n "$commands" ] || fail "bextor-cli --help lists no commands"
for command in $commands; do
  section=$(sed -n "/^\.SS $command /,/^\.S[SH] /p" <<<"$manual")
  [ -n "$section" ] || fail "manual page: no section for '$command' in data/desktop/bextor-cli.1.in"
  for option in $(run "$prefix/bin/bextor-cli" "$command" --help | sed -n 's/^  \(--\?[a-z][a-z-]*\).*/\1/p'); do
    [ "$option" = -h ] || grep -q -- "$option\b" <<<"$section" || fail "manual page: '$command $option' not described in its section of data/desktop/bextor-cli.1.in"
  done
done
echo "-- manual page describes every command and option:" $commands

# The Debian package, built outside the build folder, installing under /usr.
(cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/package/bextor_*.deb)
contents=$(dpkg-deb -c "$deb")
for file in "${key_files[@]}"; do
  grep -qF "./usr/$file" <<<"$contents" || fail "not in the package: /usr/$file"
done
depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'libqt6widgets6' <<<"$depends" || fail "the package does not depend on Qt Widgets: '$depends'"
grep -q 'qt6-qpa-plugins' <<<"$depends" || fail "the package does not depend on Qt's platform plugins: '$depends'"
echo "-- $(basename "$deb"): $(wc -l <<<"$contents") entries; Depends: $depends"
