#!/usr/bin/env python3
"""Other programs read the workbooks export writes, with each cell of the type it must have.
Usage: workbook_read_test.py openpyxl|odf|libreoffice CASES WORK PROGRAM...
  openpyxl     Debian's python3-openpyxl reads each .xlsx: the sheet "Herd" with the CSV export's
               headings, bold and frozen; animal IDs text cells in the text format, dates date
               cells shown dd/mm/yyyy, amounts numbers with two decimals, weights whole numbers,
               every value as the herd data file holds it; a value a typed cell cannot give back
               exactly (a date not in the calendar, "unfilled", -0) a text cell as the file has it.
  odf          Debian's python3-odf reads each .ods the same way, by its cells' value types.
  libreoffice  LibreOffice Calc opens each workbook and saves it as CSV, as it shows the cells:
               IDs with every zero, dates dd/mm/yyyy, amounts with two decimals; and saves it
               again as a workbook of its own, which import takes back to the very herd data file
               that was exported.
PROGRAM... runs herd (with Wine before herd.exe). Exits 77 (skipped) where a reader is missing."""
import csv
import datetime
import os
import re
import shutil
import struct
import subprocess
import sys

HEADINGS = ["Animal ID", "Supplier", "Bought date", "Breed", "Sex", "Cost", "Weight in",
            "Processing cost", "Price per kg", "Sold date", "Sold", "Weight out", "Gross sale price"]
KINDS = ["id", "text", "date", "text", "text", "amount", "whole", "amount", "amount", "date",
         "whole", "whole", "amount"]
WHOLE_FIELDS = {5, 6, 7, 10, 11}   # int in the herd data file; the others that count are floats
SALE_DETAILS = {7, 8, 9, 11, 12}
# The herd data files exported: typed entry's values, a spreadsheet's, and values written by hand.
HERDS = ["forms/plain.txt", "accepted/spreadsheet.txt", "export/awkward.txt"]
# Those whose values all fit the herd's rules, which import takes back from Calc's CSV file.
TAKEN_BACK = HERDS[:2]
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAILED:", message)


def records(path):
    with open(path, "rb") as file:
        lines = file.read().decode("utf-8", "surrogateescape").split("\n")
    count = int(lines[0])
    return [lines[1 + 13 * n: 14 + 13 * n] for n in range(count)]


def as_float32(value):
    return struct.unpack("f", struct.pack("f", value))[0]


def expected_value(record, field):
    """The value a cell must hold, as Python's readers give it: None for an empty cell."""
    text = record[field]
    unsold = record[10] == "0" and all(
        record[n] == "unfilled" if KINDS[n] == "date" else float(record[n]) == 0
        for n in SALE_DETAILS)
    if unsold and field in SALE_DETAILS:
        return None
    kind = KINDS[field]
    if kind == "date":
        match = re.fullmatch(r"(\d\d)/(\d\d)/(\d\d)", text)
        try:
            return datetime.datetime(2000 + int(match[3]), int(match[2]), int(match[1]))
        except (TypeError, ValueError):
            return text
    if kind in ("amount", "whole"):
        # The number as the program holds it and writes it again (a float to six digits), in a
        # number cell; -0, which a number cell does not keep, as text.
        number = float(int(text)) if field in WHOLE_FIELDS else as_float32(float(text))
        held = str(int(number)) if field in WHOLE_FIELDS else "%g" % number
        return held if held == "-0" else float(held)
    return text


def export(program, herd, kind, work):
    name = os.path.join(work, os.path.basename(herd)[:-4] + "." + kind)
    subprocess.run(program + ["export", herd, name, "--replace"], check=True, capture_output=True)
    return name


def read_by_openpyxl(path, herd):
    import openpyxl
    book = openpyxl.load_workbook(path)
    check(book.sheetnames == ["Herd"], f"{path}: sheets {book.sheetnames}")
    sheet = book["Herd"]
    check([cell.value for cell in sheet[1]] == HEADINGS, f"{path}: headings {list(sheet[1])}")
    check(all(cell.font.b for cell in sheet[1]), f"{path}: the headings are not bold")
    check(sheet.freeze_panes == "A2", f"{path}: frozen at {sheet.freeze_panes}")
    formats = {"id": "@", "date": "dd/mm/yyyy", "amount": "0.00", "whole": "0"}
    for row_number, record in enumerate(records(herd), 2):
        for field, kind in enumerate(KINDS):
            cell = sheet.cell(row_number, field + 1)
            expected = expected_value(record, field)
            same_type = (isinstance(cell.value, (int, float)) if isinstance(expected, float)
                         else type(cell.value) is type(expected))
            check(same_type and cell.value == expected,
                  f"{path}: {cell.coordinate} is {cell.value!r}, not {expected!r}")
            if kind in formats and expected is not None and not isinstance(expected, str):
                check(cell.number_format == formats[kind],
                      f"{path}: {cell.coordinate} shown as {cell.number_format}")
            if kind == "id":
                check(cell.number_format == "@", f"{path}: {cell.coordinate} is not in the text format")
    widths = [sheet.column_dimensions[letter].width for letter in "ABC"]
    check(widths[0] >= 12 and widths[2] >= 10, f"{path}: columns too narrow: {widths}")


def read_by_odf(path, herd):
    from odf import opendocument, table, teletype, text
    sheets = opendocument.load(path).spreadsheet.getElementsByType(table.Table)
    check([sheet.getAttribute("name") for sheet in sheets] == ["Herd"], f"{path}: sheets")
    rows = sheets[0].getElementsByType(table.TableRow)

    def value(cell):
        kind = cell.getAttribute("valuetype")
        if kind == "float":
            return float(cell.getAttribute("value"))
        if kind == "date":
            return datetime.datetime.fromisoformat(cell.getAttribute("datevalue"))
        if kind == "string":
            return "\n".join(teletype.extractText(p) for p in cell.getElementsByType(text.P))
        return None

    def cells(row):
        values = []
        for cell in row.getElementsByType(table.TableCell):
            repeated = int(cell.getAttribute("numbercolumnsrepeated") or 1)
            values += [value(cell)] * min(repeated, 13)
        return values[:13] + [None] * (13 - len(values[:13]))

    check(cells(rows[0]) == HEADINGS, f"{path}: headings {cells(rows[0])}")
    for row_number, (row, record) in enumerate(zip(rows[1:], records(herd)), 2):
        for field, got in enumerate(cells(row)):
            expected = expected_value(record, field)
            check(type(got) is type(expected) and got == expected,
                  f"{path}: row {row_number} column {field + 1} is {got!r}, not {expected!r}")


def calc_saves(path, kind, work):
    """The file LibreOffice saves of the workbook at `path`, as `kind`."""
    out = os.path.join(work, "calc")
    subprocess.run(["soffice", "--headless",
                    f"-env:UserInstallation=file://{os.path.join(work, 'profile')}",
                    "--convert-to", kind, "--outdir", out, path],
                   capture_output=True, timeout=300, check=True)
    return os.path.join(out, os.path.basename(path).rsplit(".", 1)[0] + "." + kind.split(":")[0])


def read_by_libreoffice(path, herd, program, work):
    # As shown (the default), comma-separated UTF-8, in English (Ireland).
    saved = calc_saves(path, "csv:Text - txt - csv (StarCalc):44,34,76,1,,6153", work)
    with open(saved, encoding="utf-8", newline="") as file:
        rows = list(csv.reader(file))
    check(rows[0] == HEADINGS, f"{path}: Calc's headings {rows[0]}")
    first = records(herd)[0]
    shown = rows[1]
    check(shown[0] == first[0], f"{path}: Calc shows the ID {shown[0]}, not {first[0]}")
    day = expected_value(first, 2)
    if isinstance(day, datetime.datetime):
        check(shown[2] == day.strftime("%d/%m/%Y"), f"{path}: Calc shows the date {shown[2]}")
    check(re.fullmatch(r"-?\d+\.\d\d", shown[5]) is not None, f"{path}: Calc shows the cost {shown[5]}")
    check(re.fullmatch(r"-?\d+", shown[6]) is not None, f"{path}: Calc shows the weight {shown[6]}")
    os.remove(saved)
    if herd.endswith(tuple(TAKEN_BACK)):
        resaved = calc_saves(path, path.rsplit(".", 1)[1], work)
        back = os.path.join(work, "back.txt")
        result = subprocess.run(program + ["import", resaved, back, "--replace"], capture_output=True)
        check(result.returncode == 0, f"{resaved}: import refused it: {result.stderr[:300]!r}")
        with open(herd, "rb") as original, open(back, "rb") as imported:
            check(original.read() == imported.read(), f"{resaved}: imported otherwise than {herd}")
        os.remove(resaved)


def main():
    reader, cases, work, program = sys.argv[1], sys.argv[2], os.path.abspath(sys.argv[3]), sys.argv[4:]
    if reader in ("openpyxl", "odf"):
        try:
            __import__(reader)
        except ImportError:
            print(f"python3-{reader} is not installed: skipped")
            sys.exit(77)
    elif shutil.which("soffice") is None:
        print("LibreOffice (soffice) is not installed: skipped")
        sys.exit(77)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    kinds = {"openpyxl": ["xlsx"], "odf": ["ods"], "libreoffice": ["xlsx", "ods"]}[reader]
    for herd in HERDS:
        herd = os.path.join(cases, herd)
        for kind in kinds:
            path = export(program, herd, kind, work)
            if reader == "openpyxl":
                read_by_openpyxl(path, herd)
            elif reader == "odf":
                read_by_odf(path, herd)
            else:
                read_by_libreoffice(path, herd, program, work)
    print(f"{reader}: {len(failures)} failed")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
