#!/usr/bin/env bash
# Remakes the committed workbook fixtures: herd.csv opened by LibreOffice as a person in Ireland
# would (dates day first, the first column as text so that IDs keep their zeros) and saved as
# .xlsx and .ods, and the .xlsx in the form Excel writes, made by excel_form.py. Then review the
# expected dumps (*.expected, written by workbook_tool) by hand before committing them.
#   tests/workbook/make_fixtures.sh BUILD   BUILD: a build folder holding workbook_tool
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tool=$1/workbook_tool
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Column 1 as text (2), the others standard (1); language 6153 (en-IE).
filter='Text - txt - csv (StarCalc):44,34,76,1,1/2/2/1/3/1/4/1/5/1/6/1/7/1/8/1,6153,false,true'
for kind in xlsx ods; do
  soffice --headless "-env:UserInstallation=file://$work/profile" --convert-to "$kind" \
    --infilter="$filter" --outdir "$work" "$here/herd.csv" >/dev/null 2>&1
  cp "$work/herd.$kind" "$here/fixtures/libreoffice.$kind"
done
/usr/bin/python3 "$here/excel_form.py" "$here/fixtures/excel_form.xlsx"
for fixture in "$here"/fixtures/*.xlsx "$here"/fixtures/*.ods; do
  "$tool" dump "$fixture" >"${fixture%.*}.${fixture##*.}.expected"
done
