#!/usr/bin/env bash
# make bench: times every phase in-process, then runs one full session of the real program
# under strace to count its write system calls against the console reads it makes (the output
# is written out only before a read that may wait and at the end, never piece by piece).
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
writes=$(grep -c '^[0-9]* *write(1,' trace.txt || true)
syscall_reads=$(grep -c '^[0-9]* *read(0,' trace.txt || true)
console_reads=$("$build/herd_bench" --count-reads session.in)
echo "one session of 1000 slots: $(wc -l <session.in) typed lines, $(wc -c <out.txt) bytes of output"
echo "  console reads made by the program:   $console_reads"
echo "  write system calls on the console:   $writes"
echo "  read system calls on the console:    $syscall_reads"
echo "  peak resident memory of the program: $(cat rss.txt) KiB"
