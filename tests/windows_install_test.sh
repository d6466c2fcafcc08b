#!/usr/bin/env bash
# Installs the Windows build into a scratch folder, laid out as in its zip, and checks that
# herd.exe, the README and the plain-text manual are there and that the installed (stripped)
# herd.exe runs a session.
#   windows_install_test.sh BUILD_DIR EMULATOR...
set -euo pipefail
build=$1
shift
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cmake --install "$build" --prefix "$folder" --strip >/dev/null
test -f "$folder/herd.exe"
test -f "$folder/README.md"
grep -q '^NAME$' "$folder/herd-manual.txt"
if grep -q $'[\b\e]' "$folder/herd-manual.txt"; then
  echo "the manual holds terminal escapes or overstrikes" >&2
  exit 1
fi
output=$(cd "$folder" && printf '20\n1\n8\n14\n' | "$@" ./herd.exe)
grep -q '^Count has been verified and is correct$' <<<"$output"
echo "installed herd.exe, README and manual are in place"
