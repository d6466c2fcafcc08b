#!/usr/bin/env bash
# make bench: times every phase in-process at three register sizes, then runs one full session of
# the real program at 1000 slots (input from a file) and measures, for the whole session, its
# write system calls (console and files) against the bytes they wrote, its CPU time against
# `cat` copying its output, and its peak memory against a plain C++ program copying its output.
# Then the start-up that finds 5,000 old recovery copies and deletes them, against its limit, the
# peak memory of herd import on hostile 8 MB CSV files, the page size and peak memory of herd
# report on hostile herd data files, the export and import of 1000 animals as CSV, .xlsx and .ods
# side by side, herd report of those 1000 animals with 100,000 weighings, and herd import and the
# workbook reader on hostile workbooks, each against its limit.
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

# Start-up with 5,000 recovery copies of ended sessions, each last changed 40 days ago, each with
# its lock file: the first start-up finds them old and marks them, one a day later (its marks
# planted as that start-up would have left them) deletes them all. The folder is read once, so
# both take well under a second; the one that deletes must take under 0.5 s of the program's own
# CPU time (user and system, GNU time). Wall-clock time is shown too, with `rm -rf` of the same
# files beside it for the file system's own share: on this shared machine the wall clock counts
# what the others keep the processors and the disk busy with. The median of three runs, each on
# a fresh folder.
copies=5000
make_old_copies() {  # FOUND_OLD: the moment a start-up found them old, or nothing
  rm -rf old_state && mkdir -p -m 700 old_state/herd
  local i stem
  for ((i = 1; i <= copies; i++)); do
    stem=old_state/herd/herd-20200101T000000Z-$((2000000000 + i))
    printf '1\n%012d\nAnn\n01/02/23\nAngus\nm\n100\n300\n0\n0\nunfilled\n0\n0\n0\n' "$i" >"$stem.txt"
    : >"$stem.lock"
    [ -z "$1" ] || : >"$stem.old"  # a mark of age: an empty file of that start-up's time
  done
  find old_state/herd -name '*.txt' -exec touch -d "@$(($(date +%s) - 40 * 86400))" {} +
  [ -z "$1" ] || find old_state/herd -name '*.old' -exec touch -d "@$1" {} +
}
time_start_up() {  # FOUND_OLD; prints the median run as "CPU WALL" seconds, checks what was left
  local run left
  : >start_up_times.txt
  for run in 1 2 3; do
    make_old_copies "$1"
    XDG_STATE_HOME=$work/old_state /usr/bin/time -f '%U %S %e' -a -o start_up_times.txt \
      "$build/herd" </dev/null >/dev/null 2>start_up_err.txt
    left=$(find old_state/herd -name '*.txt' | wc -l)
    if { [ -n "$1" ] && [ "$left" -ne 0 ]; } || { [ -z "$1" ] && [ "$left" -ne "$copies" ]; }; then
      echo "start-up with $copies old copies left $left of them: $(cat start_up_err.txt)" >&2
      exit 1
    fi
  done
  awk '{ printf "%.2f %.2f\n", $1 + $2, $3 }' start_up_times.txt | sort -n | sed -n 2p
}
found_old=$(($(date +%s) - 2 * 86400))
read -r marking_cpu marking_wall < <(time_start_up "")
read -r deleting_cpu deleting_wall < <(time_start_up "$found_old")
make_old_copies "$found_old"
/usr/bin/time -f '%U %S %e' -o rm_time.txt rm -rf old_state/herd
read -r rm_cpu rm_wall < <(awk '{ printf "%.2f %.2f\n", $1 + $2, $3 }' rm_time.txt)
echo "start-up with $copies recovery copies of ended sessions, last changed 40 days ago" \
  "(median of 3; CPU: user and system):"
echo "  the first start-up, which marks them found old: CPU $marking_cpu s, wall $marking_wall s"
echo "  a start-up a day later, which deletes them all: CPU $deleting_cpu s (limit: 0.5 s)," \
  "wall $deleting_wall s"
echo "  rm -rf of the same files:                       CPU $rm_cpu s, wall $rm_wall s"
rm -rf old_state
if awk -v s="$deleting_cpu" 'BEGIN { exit !(s >= 0.5) }'; then
  echo "deleting $copies old copies took $deleting_cpu s of CPU time, not under 0.5 s" >&2
  exit 1
fi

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

# herd report of hostile herd data files, up to the 64 MiB a herd data file may be, and of the herd
# that an 8 MB CSV file of long names imports into: the page stays within 4 times the file's size
# plus 1 MB, and the report's peak memory within twice the file's size plus 32 MiB, as the page is
# written out as it is built and each name is cut to what a table cell shows.
# A herd data file of 1000 animals: FILE ID SUPPLIER BREED SEX DATE COST WEIGHT GROSS, each text
# followed by the animal's number, so that every supplier is one of its own.
write_herd() {
  awk -v id="$2" -v supplier="$3" -v breed="$4" -v sex="$5" -v date="$6" -v cost="$7" \
    -v weight="$8" -v gross="$9" 'BEGIN {
    print 1000
    for (i = 1; i <= 1000; i++) {
      printf "%s%d\n%s%d\n%s%d\n%s%d\n%s%d\n", id, i, supplier, i, date, i, breed, i, sex, i
      printf "%s\n%s\n%s\n0\n%s%d\n1\n%s\n%s\n", cost, weight, cost, date, i, weight, gross
    }
  }' >"$1"
}
repeat() {  # TEXT COUNT
  awk -v text="$1" -v count="$2" 'BEGIN { while (count-- > 0) printf "%s", text }'
}
mkdir herds
write_herd herds/names_of_60000_characters 1 "$(repeat '&<"'"'"'>a' 10000)" Angus m 01/02/24 \
  800 300 1500
cut_name=$(repeat '&a' 40)
cut_code=$(repeat '<a' 12)
write_herd herds/every_text_as_long_as_shown "$cut_code" "$cut_name" "$cut_name" "$cut_code" \
  "$cut_code" 800 300 1500
write_herd herds/amounts_of_39_digits S S B m 01/02/24 -2147483648 2147483647 3.4e+38
# 8 MB of names of letters, each supplier its own: the name ends in the animal's number spelled
# in letters (1 is "b").
{
  echo "$header"
  awk -v supplier="$(repeat 'Sean O Briain ' 300)" -v breed="$(repeat 'Hereford ' 400)" 'BEGIN {
    for (i = 1; i <= 1000; i++) {
      letters = ""
      for (n = i; n > 0; n = int(n / 26)) {
        letters = substr("abcdefghijklmnopqrstuvwxyz", n % 26 + 1, 1) letters
      }
      printf "%012d,%s%s,01/02/24,%sAngus,m,800,300,50,3,01/09/24,1,500,1500\n", i, supplier, letters, breed
    }
  }'
} >herd_of_long_names.csv
"$build/herd" import herd_of_long_names.csv herds/csv_of_long_names >/dev/null
echo "herd report of hostile herd data files (page limit: 4 × file + 1 MB;" \
  "memory limit: 2 × file + 32 MiB):"
for herd in herds/*; do
  /usr/bin/time -f '%M' -o report_rss.txt "$build/herd" report "$herd" page.html --replace >/dev/null
  file=$(wc -c <"$herd")
  page=$(wc -c <page.html)
  rss=$(tail -n 1 report_rss.txt)
  page_limit=$((file * 4 + 1000000))
  rss_limit=$(((file * 2 + (32 << 20)) / 1024))
  printf '  %-28s file %9d B  page %9d B (limit %9d)  memory %7d KiB (limit %7d)\n' \
    "${herd#herds/}" "$file" "$page" "$page_limit" "$rss" "$rss_limit"
  if [ "$page" -gt "$page_limit" ] || [ "$rss" -gt "$rss_limit" ]; then
    echo "herd report $herd: beyond its limits" >&2
    exit 1
  fi
done

# herd export and herd import of 1000 animals, some sold, as CSV, .xlsx and .ods, side by side:
# the median of 7 runs of each (CPU: user and system; GNU time), its peak memory, and the file's
# size. Each import must give back the herd data file byte for byte.
awk 'BEGIN {
  split("Mary Byrne|Tom Walsh|Ann|Sean O Neill", suppliers, "|")
  split("Hereford|Aberdeen Angus|Limousin|Charolais", breeds, "|")
  print 1000
  for (i = 1; i <= 1000; i++) {
    printf "%012d\n%s\n%02d/%02d/%02d\n%s\n%s\n%d\n%d\n", i * 7919, suppliers[i % 4 + 1],
      i % 28 + 1, i % 12 + 1, 20 + i % 5, breeds[i % 4 + 1], (i % 2 ? "m" : "f"), 600 + i % 500,
      250 + i % 200
    if (i % 3 == 0) { print "0\n0\nunfilled\n0\n0\n0"; continue }
    weight = 450 + i % 250
    printf "%d\n3.85\n%02d/%02d/%02d\n1\n%d\n%g\n", 40 + i % 30, (i + 3) % 28 + 1,
      (i + 5) % 12 + 1, 25 + i % 5, weight, weight * 3.85
  }
}' >herd_1000.txt
median_run() {  # LABEL COMMAND...: prints "CPU WALL KIB" of the run of median CPU time among 7
  local label=$1 run
  shift
  : >"runs_$label.txt"
  for run in 1 2 3 4 5 6 7; do
    /usr/bin/time -f '%U %S %e %M' -a -o "runs_$label.txt" "$@" >/dev/null 2>&1 || {
      echo "$label: $* failed" >&2
      exit 1
    }
  done
  awk '{ printf "%.3f %.3f %d\n", $1 + $2, $3, $4 }' "runs_$label.txt" | sort -n | sed -n 4p
}
echo "herd export and import of 1000 animals (median of 7 runs; CPU: user and system):"
printf '  %-6s %10s  %-30s %-30s\n' kind "file bytes" "export: CPU, wall, memory" \
  "import: CPU, wall, memory"
for kind in csv xlsx ods; do
  read -r export_cpu export_wall export_rss < <(median_run "export_$kind" \
    "$build/herd" export herd_1000.txt "herd_1000.$kind" --replace)
  read -r import_cpu import_wall import_rss < <(median_run "import_$kind" \
    "$build/herd" import "herd_1000.$kind" "back_$kind.txt" --replace)
  cmp -s herd_1000.txt "back_$kind.txt" || {
    echo "the 1000 animals came back otherwise through .$kind" >&2
    exit 1
  }
  printf '  %-6s %10d  %6.3f s %6.3f s %7d KiB   %6.3f s %6.3f s %7d KiB\n' ".$kind" \
    "$(wc -c <"herd_1000.$kind")" "$export_cpu" "$export_wall" "$export_rss" "$import_cpu" \
    "$import_wall" "$import_rss"
done

# herd report of the 1000 animals with 100,000 weighings of them in two scale files (100 each,
# every third day from the day after it was bought, by its electronic ID with a country code):
# the median of 7 runs, the peak memory against 2 × the herd data file + 48 MiB, and the page's
# size against 4 × the files + 1 MB.
python3 - <<'PY'
import datetime
with open("herd_1000.txt") as herd:
    lines = herd.read().split("\n")
files = [open(name, "w") for name in ("spring.csv", "autumn.csv")]
for out in files:
    out.write("Session,bench\nEID,Date,Time,Weight (kg)\n")
at = 1
for animal in range(int(lines[0])):
    tag, bought = lines[at], lines[at + 2]
    at += 13  # the lines of one record
    day = datetime.datetime.strptime(bought, "%d/%m/%y").date()
    for n in range(100):
        when = day + datetime.timedelta(days=1 + 3 * n)
        files[n % 2].write(f"372{tag},{when:%d/%m/%Y},08:{n % 60:02d},{250 + 3.3 * n + animal % 7:.1f}\n")
PY
read -r report_cpu report_wall report_rss < <(median_run report_weighings \
  "$build/herd" report herd_1000.txt page.html --replace --weighings spring.csv \
  --weighings autumn.csv --target-weight 600)
report_rss_limit=$((($(wc -c <herd_1000.txt) * 2 + (48 << 20)) / 1024))
echo "herd report of 1000 animals with 100,000 weighings in two files" \
  "($(cat spring.csv autumn.csv | wc -c) bytes; median of 7 runs):"
echo "  CPU $report_cpu s, wall $report_wall s, peak memory $report_rss KiB" \
  "(limit $report_rss_limit KiB)"
# The page, with its growth chart of the 100,000 weighings, within 4 × the files + 1 MB.
report_page=$(wc -c <page.html)
report_page_limit=$((($(cat herd_1000.txt spring.csv autumn.csv | wc -c)) * 4 + 1000000))
echo "  page $report_page B (limit $report_page_limit B)"
if [ "$report_page" -gt "$report_page_limit" ]; then
  echo "herd report with 100,000 weighings: a page beyond its limit" >&2
  exit 1
fi
"$build/herd" report herd_1000.txt page.html --replace --weighings spring.csv \
  --weighings autumn.csv 2>&1 | sed -n 's/^herd report: /  /p'
if [ "$report_rss" -gt "$report_rss_limit" ]; then
  echo "herd report with 100,000 weighings: beyond its memory limit" >&2
  exit 1
fi

# The hostile workbooks of tests/workbook/make_hostile.py, none above 8 MB: herd import, and the
# workbook reader alone (src/workbook, through workbook_tool), keep their peak memory within 64 MiB
# and their time short, whether the file is refused (bombs, a document type declaration, deep
# nesting, millions of repeated cells, too much shared text) or read (and then refused by import
# for holding no herd list).
python3 "$top/tests/workbook/make_hostile.py" workbooks
echo "herd import of hostile workbooks, peak resident memory (limit: 65536 KiB) and time:"
for book in workbooks/*; do
  status=0
  /usr/bin/time -f '%M %e' -o workbook_rss.txt "$build/herd" import "$book" out.txt \
    >/dev/null 2>answer.txt || status=$?
  read -r rss seconds < <(tail -n 1 workbook_rss.txt)
  printf '  %-52s %7d B %6d KiB %6.2f s  %s\n' "${book#workbooks/}" "$(wc -c <"$book")" "$rss" \
    "$seconds" "$(head -n 1 answer.txt | cut -d: -f2- | cut -c2-40)"
  if [ "$rss" -gt 65536 ] || [ "$status" -ne 1 ]; then
    echo "herd import $book: beyond its limits (exit status $status)" >&2
    exit 1
  fi
done
echo "workbook reader on hostile workbooks, peak resident memory (limit: 65536 KiB) and time:"
for book in workbooks/*; do
  status=0
  /usr/bin/time -f '%M %e' -o workbook_rss.txt "$build/workbook_tool" dump "$book" >answer.txt ||
    status=$?
  read -r rss seconds < <(tail -n 1 workbook_rss.txt)
  printf '  %-52s %7d B %6d KiB %6.2f s  %s\n' "${book#workbooks/}" "$(wc -c <"$book")" "$rss" \
    "$seconds" "$(tail -n 1 answer.txt | cut -d: -f1 | cut -c1-20)"
  if [ "$rss" -gt 65536 ] || [ "$status" -gt 1 ]; then
    echo "workbook_tool dump $book: beyond its limits (exit status $status)" >&2
    exit 1
  fi
done
