#!/usr/bin/env bash
# make bench: times every phase in-process, then runs one full session of the real program
# under strace to count its write system calls against the console reads it makes.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build/default
"$build/herd_bench"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/herd_bench" --session "$work/session.in"
cd "$work"
/usr/bin/time -f '%M' -o rss.txt strace -f -e trace=read,write -o trace.txt \
  "$build/herd" <session.in >out.txt
reads=$(grep -c '^[0-9]* *read(0,' trace.txt || true)
writes=$(grep -c '^[0-9]* *write(1,' trace.txt || true)
lines=$(wc -l <session.in)
echo "one session of 1000 slots ($lines typed lines, $(wc -c <out.txt) bytes of output):"
echo "  write system calls to the console: $writes"
echo "  read system calls on the console:  $reads"
echo "  peak resident memory of the program: $(cat rss.txt) KiB"
