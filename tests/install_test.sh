#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks that the program and its man page are in
# place and that the installed program runs a session.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/herd"
gzip -t "$prefix/share/man/man1/herd.1.gz"
output=$(printf '20\n1\n8\n14\n' | "$prefix/bin/herd")
grep -q '^Count has been verified and is correct$' <<<"$output"
echo "installed program and man page are in place"
