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

# Import of 8 MB CSV files (the largest it reads) of hostile content: its peak memory stays a few
# times the file's size, whatever the file holds, as findings past the first screenful are only
# counted and rows are read one at a time.
size=$((8 << 20))
header='Animal ID,Supplier,Bought date,Breed,Sex,Cost,Weight in,Processing cost,Price per kg,Sold date,Sold,Weight out,Gross sale price'
make_csv() {
  head -c "$size" >"$1.csv"
}
set +o pipefail  # `yes` ends on a broken pipe once head has what it needs
{ echo "$header"; yes a; } | make_csv one_letter_rows
{ echo "$header"; yes ''; } | make_csv blank_rows
{ echo "$header"; yes , | tr -d '\n'; } | make_csv one_row_of_commas
yes 'Notes,' | tr -d '\n' | make_csv header_of_ignored_columns
{ echo "$header"; yes 'x,x,x,x,x,x,x,x,x,x,x,x,x'; } | make_csv every_cell_refused
{ echo "$header"; yes "$(printf '000000000001,Se\341n,5/11/2024,Angus,Heifer,\200100,300 kg,,,,,,')"; } |
  make_csv animals_with_notices
{ echo "$header"; yes '123456789012,Ann,01/02/23,Angus,m,100,300,,,,,,'; } | make_csv repeated_animal
{ echo "$header"; head -c "$size" /dev/zero | tr '\0' '\200'; } | make_csv windows_1252_bytes
{ printf '\377\376'; yes a | head -c $((size / 2 - 1)) | iconv -f ASCII -t UTF-16LE; } | make_csv utf16
{ echo "$header"; printf '"'; head -c "$size" /dev/zero | tr '\0' 'a'; } | make_csv one_open_quote
# Notes of three lines each in a quoted cell, as a spreadsheet writes a cell with line breaks.
{ echo "$header,Notes"
  yes '000000000001,Ann,01/02/23,Angus,m,100,300,,,,,,,"bought at the mart;
lame on the left hind, ""vet called""
fine since"'; } | make_csv quoted_notes_of_three_lines
set -o pipefail
echo "import of 8 MB CSV files ($size bytes each), peak resident memory (limit: 65536 KiB)" \
  "and time:"
for csv in *.csv; do
  status=0
  /usr/bin/time -f '%M %e' -o import_rss.txt "$build/herd" import "$csv" out.txt >/dev/null 2>&1 ||
    status=$?
  # Every one of them is refused (exit status 1), most for holding more than 1000 animals.
  [ "$status" -eq 1 ] || { echo "herd import $csv exited with $status" >&2; exit 1; }
  read -r rss seconds < <(tail -n 1 import_rss.txt)
  printf '  %-28s %6d KiB %6.2f s\n' "${csv%.csv}" "$rss" "$seconds"
done
