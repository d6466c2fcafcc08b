#!/usr/bin/env bash
# Other programs read what export writes.
# Usage: spreadsheet_read_test.sh python|libreoffice CASES WORK PROGRAM...
#   python       Python's csv module reads every row and column, the awkward cells exactly.
#   libreoffice  LibreOffice Calc opens the file and saves it again with the same rows and
#                columns; import takes its file back (restoring the leading zeros it drops).
# Exits 77 (skipped) when a tool it needs is missing.
set -euo pipefail
mode=$1 cases=$2 work=$3
shift 3
herd=("$@")

command -v python3 >/dev/null || { echo "python3 is missing: skipped"; exit 77; }
if [ "$mode" = libreoffice ]; then
  command -v soffice >/dev/null || { echo "soffice is missing: skipped"; exit 77; }
fi

rm -rf "$work" && mkdir -p "$work"
cp "$cases/export/awkward.txt" "$work/awkward.txt"
cp "$cases/accepted/spreadsheet.txt" "$work/typed.txt"
cd "$work"
"${herd[@]}" export awkward.txt awkward.csv >/dev/null
"${herd[@]}" export typed.txt typed.csv >/dev/null

# check_cells CSV HERDFILE COMPARE_TEXT: the CSV has a header and one row of 13 cells per record;
# with COMPARE_TEXT, its supplier and breed cells are the herd data file's lines exactly.
check_cells() {
  python3 - "$@" <<'PYTHON'
import csv, sys
csv_name, herd_name, compare_text = sys.argv[1], sys.argv[2], sys.argv[3] == "yes"
with open(csv_name, newline="", encoding="utf-8") as f:
    rows = list(csv.reader(f))
with open(herd_name, encoding="utf-8") as f:
    lines = f.read().split("\n")
count = int(lines[0])
assert len(rows) == count + 1, f"{csv_name}: {len(rows)} rows for {count} records"
for number, row in enumerate(rows, 1):
    assert len(row) == 13, f"{csv_name}: row {number} has {len(row)} columns"
if compare_text:
    for index, row in enumerate(rows[1:]):
        record = lines[1 + 13 * index: 14 + 13 * index]
        assert row[1] == record[1] and row[3] == record[3], f"{csv_name}: {row} against {record}"
print(f"{csv_name}: {len(rows)} rows of 13 columns")
PYTHON
}

if [ "$mode" = python ]; then
  check_cells awkward.csv awkward.txt yes
  check_cells typed.csv typed.txt yes
  exit 0
fi

# Calc reads comma-separated UTF-8 with a header row and saves the same way.
LC_ALL=C.UTF-8 timeout 300 soffice --headless -env:UserInstallation="file://$work/profile" \
  --infilter="CSV:44,34,76,1" --convert-to "csv:Text - txt - csv (StarCalc):44,34,76,1" \
  --outdir "$work/calc" awkward.csv typed.csv >/dev/null 2>&1
check_cells calc/awkward.csv awkward.txt no
check_cells calc/typed.csv typed.txt yes
"${herd[@]}" import calc/typed.csv back.txt
cmp typed.txt back.txt
