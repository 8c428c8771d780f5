#!/usr/bin/env bash
# Installs the build into a temporary prefix as a user installs it (cmake --install
# --prefix) and runs the installed program from there: both programs are reachable from
# the prefix's bin, the desktop entry starts the installed program, and no installed file
# names the build or source folder.
# usage: install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
prefix=$(mktemp -d "${TMPDIR:-/tmp}/lyrvane-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
fail() {
  echo "install_test: $*" >&2
  exit 1
}
cmake --install "$build" --prefix "$prefix" >/dev/null

for program in lyrvane lyrvane-desktop; do
  [ -x "$prefix/bin/$program" ] || fail "$program is not in $prefix/bin"
done
entry="$prefix/share/applications/lyrvane.desktop"
[ -f "$entry" ] || fail "no desktop entry"
exec_line=$(grep '^Exec=' "$entry")
desktop=$(printf '%s' "${exec_line#Exec=}" | tr -d '"')
case "$desktop" in
  "$prefix"/*) ;;
  *) fail "the desktop entry starts $desktop, outside $prefix" ;;
esac
[ -x "$desktop" ] || fail "the desktop entry starts $desktop, which is not there"

# Text files are read whole; the programs for the paths a user could meet in them.
for folder in "$build" "$source"; do
  if found=$(grep -rlI -- "$folder" "$prefix"); then fail "these name $folder: $found"; fi
done

# Run from the prefix's bin, elsewhere than the build, as a user on whose PATH it is.
cd "$prefix"
PATH="$prefix/bin:$PATH" command -v lyrvane >/dev/null || fail "lyrvane is not on the PATH"
# A build whose program folder holds the dictionaries (the program's own) answers a query.
set -- "$prefix"/lib*/lyrvane/rus_rhymes.dic
if [ -f "$1" ]; then
  out=$(PATH="$prefix/bin:$PATH" lyrvane rhymes кошка) || fail "lyrvane rhymes failed"
  printf '%s' "$out" | grep -q 'существительное (' || fail "no rhymes of кошка: $out"
fi
echo "installed into $prefix and ran from there"
