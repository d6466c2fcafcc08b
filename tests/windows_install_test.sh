#!/usr/bin/env bash
# Installs the Windows build into a scratch folder, laid out as in its zip, and checks that
# herd.exe (with its manifest), the README, the license and the plain-text manual are there and
# that the installed (stripped) herd.exe runs a session.
#   windows_install_test.sh BUILD_DIR STATE_FOLDERS EMULATOR...
# STATE_FOLDERS is a pattern of the folders where Wine keeps the recovery copies, emptied before
# and after the session.
set -euo pipefail
build=$1
state_folders=$2
shift 2
folder=$(mktemp -d)
# shellcheck disable=SC2086 # the pattern is expanded on purpose
empty_state() { rm -rf $state_folders; }
trap 'rm -rf "$folder"; empty_state' EXIT
empty_state
cmake --install "$build" --prefix "$folder" --strip >/dev/null
test -f "$folder/herd.exe"
# Its manifest puts it in the UTF-8 code page (Windows 10 version 1903 and later).
grep -qa '<activeCodePage xmlns="[^"]*">UTF-8</activeCodePage>' "$folder/herd.exe"
test -f "$folder/README.md"
test -f "$folder/LICENSE.txt"
grep -q '^NAME$' "$folder/herd-manual.txt"
if grep -q $'[\b\e]' "$folder/herd-manual.txt"; then
  echo "the manual holds terminal escapes or overstrikes" >&2
  exit 1
fi
output=$(cd "$folder" && printf '20\n1\n8\n14\n' | "$@" ./herd.exe)
grep -q '^Count has been verified and is correct$' <<<"$output"
echo "installed herd.exe, README, license and manual are in place"
