#!/usr/bin/env bash
# Runs one fuzz target for SECONDS: replays the seeds made from the transcript inputs and the
# corpus kept from earlier runs, then fuzzes. Usage: fuzz/run.sh TARGET SECONDS
set -euo pipefail
target=$1
seconds=$2
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build/fuzz
seeds=$build/seeds/$target
corpus=$build/corpus/$target
rm -rf "$seeds" && mkdir -p "$seeds" "$corpus" "$build/artifacts"

case $target in
  session_fuzzer)
    # First byte: the register size; then the typed input, without its size line.
    for input in "$top"/tests/transcripts/*.in; do
      size=$(head -n 1 "$input" | tr -cd '0-9')
      { printf "\\$(printf '%03o' $(( ${size:-5} % 24 )))"; tail -n +2 "$input"; } \
        >"$seeds/$(basename "$input" .in)"
    done ;;
  herd_file_fuzzer)
    # First byte: the register size; then a herd data file.
    find "$top/tests/transcripts" -path '*.setup/*' -type f | while read -r file; do
      { printf '\012'; cat "$file"; } >"$seeds/$(echo "$file" | md5sum | cut -c1-16)"
    done ;;
  csv_import_fuzzer)
    # CSV files as they are: the refused and accepted tables and an export; then, as the tables
    # hold only short ones, a long note of many lines in a quoted cell and a long row.
    find "$top/tests/exchange" -name '*.csv' -type f | while read -r file; do
      cp "$file" "$seeds/$(echo "$file" | md5sum | cut -c1-16)"
    done
    header='Animal ID,Supplier,Bought date,Breed,Sex,Cost,Weight in,Notes,Gross sale price'
    { echo "$header"; printf '000000000001,Ann,01/02/23,Angus,m,100,300,"'
      seq -f 'line %g of a note, ""quoted""' 1 1200; printf '",\n'
      echo '000000000002,Bob,1 Sept 2024,Angus,f,100,300,-,n/a'; } >"$seeds/long_note"
    { echo "$header"; printf '000000000003,Ann,01/02/23,Angus,m,100,300,'
      seq -s ',' 1 9000; echo; } >"$seeds/long_row" ;;
  weighing_files_fuzzer)
    # Weighings as scales and farmers write them, and the import tables' workbooks, whose
    # sheets name no weighing column.
    printf 'Session,1\nEID,Date,Time,Weight (kg)\n372 000000000101,05/04/2024,08:31,412.5\n' \
      >"$seeds/scale"
    printf 'Tag;Date;Weight (lb)\n101;5/4/24;900,5\n102;2024-10-01;901\n99;1-Apr-2024 08:00;-1\n' \
      >"$seeds/farmer"
    printf 'VID,EID,Date weighed,kg\n101,,05/04/2024,412\n,372000000000101,05/04/2024,412\n' \
      >"$seeds/both_ids"
    find "$top/tests/exchange" \( -name '*.xlsx' -o -name '*.ods' \) -type f | while read -r file; do
      cp "$file" "$seeds/$(echo "$file" | md5sum | cut -c1-16)"
    done ;;
  zip_fuzzer | workbook_fuzzer)
    # The committed workbooks (LibreOffice's, Excel's form, the writer's, the import tables' and
    # export's), and small refused ones: a cut zip, an OLE file, an .ods of huge repeats, a
    # document type declaration.
    cp "$top"/tests/workbook/fixtures/*.xlsx "$top"/tests/workbook/fixtures/*.ods "$seeds/"
    find "$top/tests/exchange" \( -name '*.xlsx' -o -name '*.ods' \) -type f | while read -r file; do
      cp "$file" "$seeds/$(echo "$file" | md5sum | cut -c1-16)"
    done
    python3 "$top/tests/workbook/make_hostile.py" "$build/hostile-$target"
    find "$build/hostile-$target" -type f -size -64k -exec cp {} "$seeds/" \;
    rm -rf "$build/hostile-$target" ;;
  xml_fuzzer)
    # The XML parts of the committed workbooks, and a few documents at the rules' edges.
    for book in "$top"/tests/workbook/fixtures/*.xlsx "$top"/tests/workbook/fixtures/*.ods; do
      python3 - "$book" "$seeds/$(basename "$book")" <<'PYTHON'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as book:
    for number, name in enumerate(book.namelist()):
        if name.endswith((".xml", ".rels")):
            with open(f"{sys.argv[2]}.{number}.xml", "wb") as part:
                part.write(book.read(name)[:65536])
PYTHON
    done
    printf '<?xml version="1.0"?>\n<!DOCTYPE a [<!ENTITY b "c">]><a>&b;</a>' >"$seeds/doctype"
    printf '<a x="&#x1F404;&amp;"><![CDATA[<b>]]><!-- c --><?p i?>\r\n&#65;</a>' >"$seeds/edges"
    printf '%.0s<a>' $(seq 70) >"$seeds/deep" ;;
esac

# The seed folder goes second: libFuzzer writes new inputs into the first folder only.
cd "$build"
# Inputs up to 64 KiB, so that long rows and cells of many lines are fuzzed too.
"$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" "$corpus" "$seeds"
