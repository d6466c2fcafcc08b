#!/usr/bin/env bash
# Other programs read what export writes.
# Usage: spreadsheet_read_test.sh python|libreoffice|libreoffice_german CASES WORK PROGRAM...
#   python              Python's csv module reads every row and column, the awkward cells exactly.
#   libreoffice         LibreOffice Calc opens the file and saves it again with the same rows and
#                       columns; import takes its file back (restoring the leading zeros it drops).
#   libreoffice_german  The same with Calc set to German (decimal comma, the dot a thousands
#                       separator) and the file exported with --decimal-comma: import gives back
#                       the same herd data file, byte for byte.
# Exits 77 (skipped) when a tool it needs is missing.
set -euo pipefail
mode=$1 cases=$2 work=$3
shift 3
herd=("$@")

command -v python3 >/dev/null || { echo "python3 is missing: skipped"; exit 77; }
if [ "$mode" != python ]; then
  command -v soffice >/dev/null || { echo "soffice is missing: skipped"; exit 77; }
fi

rm -rf "$work" && mkdir -p "$work"
cp "$cases/export/awkward.txt" "$work/awkward.txt"
cp "$cases/accepted/spreadsheet.txt" "$work/typed.txt"
cp "$cases/forms/plain.txt" "$work/plain.txt"
cd "$work"

if [ "$mode" = libreoffice_german ]; then
  # A profile of the test's own whose language is German, as a farmer's Calc in Germany has it.
  mkdir -p profile/user
  cat >profile/user/registrymodifications.xcu <<'XCU'
<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Setup/L10N"><prop oor:name="ooSetupSystemLocale" oor:op="fuse"><value>de-DE</value></prop></item>
</oor:items>
XCU
  for name in typed plain; do
    "${herd[@]}" export --decimal-comma $name.txt $name.csv >/dev/null
  done
  # Opened with semicolons and German numbers as a person opens it (special numbers detected),
  # and saved as Calc saves CSV in German.
  LC_ALL=C.UTF-8 timeout 300 soffice --headless -env:UserInstallation="file://$work/profile" \
    --infilter="CSV:59,34,76,1,,1031,false,true" \
    --convert-to "csv:Text - txt - csv (StarCalc):59,34,76,1,,1031,true" \
    --outdir "$work/calc" typed.csv plain.csv >/dev/null 2>&1
  for name in typed plain; do
    grep -q '3,85' calc/$name.csv || { echo "calc/$name.csv has no decimal comma"; exit 1; }
    "${herd[@]}" import calc/$name.csv back_$name.txt >/dev/null 2>&1
    cmp $name.txt back_$name.txt
  done
  echo "German Calc round trips of typed.txt and plain.txt: byte for byte"
  exit 0
fi

"${herd[@]}" export awkward.txt awkward.csv >/dev/null
"${herd[@]}" export typed.txt typed.csv >/dev/null

# check_cells CSV HERDFILE COMPARE_TEXT: the CSV has a header and one row of 13 cells per record;
# with COMPARE_TEXT, its supplier and breed cells are the herd data file's lines exactly.
check_cells() {
  python3 - "$@" <<'PYTHON'
import csv, re, sys
csv_name, herd_name, compare_text = sys.argv[1], sys.argv[2], sys.argv[3] == "yes"
with open(csv_name, newline="", encoding="utf-8") as f:
    rows = list(csv.reader(f))
with open(herd_name, encoding="utf-8") as f:
    lines = f.read().split("\n")
count = int(lines[0])
assert len(rows) == count + 1, f"{csv_name}: {len(rows)} rows for {count} records"
for number, row in enumerate(rows, 1):
    assert len(row) == 13, f"{csv_name}: row {number} has {len(row)} columns"
def shown(value):
    """A text as export writes it: marked with an apostrophe where a spreadsheet could take it
    for a formula (a plain number never is)."""
    plain = re.fullmatch(r"[+-]?(\d+[.,]?\d*|[.,]\d+)([eE][+-]?\d+)?", value)
    return "'" + value if value[:1] in ("=", "+", "-", "@", "\t", "\r") and not plain else value
if compare_text:
    for index, row in enumerate(rows[1:]):
        record = lines[1 + 13 * index: 14 + 13 * index]
        assert [row[i] for i in (1, 3)] == \
            [shown(record[i]) for i in (1, 3)], f"{csv_name}: {row} against {record}"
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
