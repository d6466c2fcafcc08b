#!/usr/bin/env bash
# Remakes the workbooks of the import tables. LibreOffice (headless) opens CSV files of the tables
# as a person would and saves each as NAME.xlsx and NAME.ods beside it, on a sheet named Herd:
#   forms/plain          in Ireland, with Calc's own detection: IDs become numbers (their zeros
#                        dropped), dates date cells, amounts numbers; read back without a notice
#   forms/dates_slash    in Ireland, every column as text: the CSV file's notices, each naming its
#                        cell
#   accepted/spreadsheet in Germany (semicolons): some dates and amounts become typed cells, the
#                        others stay text; the same herd data file as the CSV file's
# Then make_workbooks.py writes those in Excel's form and the .ods files Calc would not write.
# Review the imports' messages (NAME.xlsx.err, NAME.ods.err) by hand before committing them.
#   tests/exchange/make_workbooks.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# CSV import options: the separator, double quotes, UTF-8, from line 1, column formats, the
# language (6153 en-IE, 1031 de-DE), quoted cells as text off, special numbers (dates) detected.
convert() {  # CSV SEPARATOR LANGUAGE COLUMN_FORMATS
  local folder kind
  folder=$work/$(basename "$1" .csv)
  mkdir -p "$folder"
  cp "$1" "$folder/Herd.csv"
  for kind in xlsx ods; do
    soffice --headless "-env:UserInstallation=file://$work/profile" --convert-to "$kind" \
      --infilter="Text - txt - csv (StarCalc):$2,34,76,1,$4,$3,false,true" \
      --outdir "$folder" "$folder/Herd.csv" >/dev/null 2>&1
    cp "$folder/Herd.$kind" "${1%.csv}.$kind"
  done
}
convert "$here/forms/plain.csv" 44 6153 ""
convert "$here/forms/dates_slash.csv" 44 6153 "$(seq -s / 1 13 | sed 's|\([0-9]*\)|\1/2|g')"
convert "$here/accepted/spreadsheet.csv" 59 1031 ""
python3 "$here/make_workbooks.py" "$here"
