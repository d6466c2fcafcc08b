#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks that the program and its man page are in
# place and that the installed program runs a session, keeping its recovery copy where told.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/herd"
gzip -t "$prefix/share/man/man1/herd.1.gz"
output=$(printf '20\n1\n8\n14\n' | XDG_STATE_HOME="$prefix/state" "$prefix/bin/herd" 2>/dev/null)
grep -q '^Count has been verified and is correct$' <<<"$output"
# The session quit without saving its sample records: their copy is in the state folder given.
ls "$prefix"/state/herd/herd-*.txt >/dev/null
echo "installed program and man page are in place"
