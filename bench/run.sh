#!/usr/bin/env bash
# make bench: times every phase in-process at three register sizes, then runs one full session of
# the real program at 1000 slots (input from a file) and measures, for the whole session, its
# write system calls (console and files) against the bytes they wrote, its CPU time against
# `cat` copying its output, and its peak memory against a plain C++ program copying its output.
# Everything is written in a temporary folder, removed at the end.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build/default
"$build/herd_bench"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# The program's recovery copies, if it kept any, go to the temporary folder too.
export XDG_STATE_HOME=$work/state
"$build/herd_bench" --session session.in
strace -f -e trace=write,writev,pwrite64 -o trace.txt "$build/herd" <session.in >console.txt
# Every write of the process and the bytes each one wrote (the number after "=").
read -r writes bytes < <(awk '/(write|writev|pwrite64)\(/ { calls++; bytes += $NF }
                              END { print calls + 0, bytes + 0 }' trace.txt)
/usr/bin/time -f '%M' -o herd_rss.txt "$build/herd" <session.in >/dev/null
/usr/bin/time -f '%M' -o copier_rss.txt "$build/stdin_copier" <console.txt >copy.txt
echo "one session of 1000 slots, input from a file: $(wc -l <session.in) typed lines," \
  "$(wc -c <console.txt) bytes of console output"
echo "  console reads made by the program:  $("$build/herd_bench" --count-reads session.in)"
echo "  write system calls (console, files): $writes for $bytes bytes" \
  "(budget: bytes / 4096 + 20 = $((bytes / 4096 + 20)))"
"$build/herd_bench" --side-by-side "$build/herd" session.in
echo "  peak resident memory of the program: $(cat herd_rss.txt) KiB" \
  "(plain C++ copier: $(cat copier_rss.txt) KiB)"
