#!/usr/bin/env python3
"""Tests of the workbook reader and writer through workbook_tool, on either system.
  workbook_test.py fixtures TOOL...       the committed workbooks read as their .expected files say,
                                          and the sample sheet written as written.xlsx/.ods, byte
                                          for byte (so herd.exe under Wine writes what Linux does)
  workbook_test.py hostile WORK TOOL...   the hostile files of make_hostile.py refused or read
  workbook_test.py read_by READER WORK TOOL...
                                          the written files read by openpyxl, odfpy or LibreOffice
TOOL... is the command that runs workbook_tool (with Wine before it for herd.exe's build).
Exits 77 (skipped) where a reader is not installed."""
import csv
import datetime
import os
import shutil
import subprocess
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "fixtures")
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAILED:", message)


def run(tool, *arguments):
    result = subprocess.run(tool + list(arguments), capture_output=True, timeout=300)
    # Under Wine the tool's standard output is in text mode (CR LF): its lines are compared alone.
    return result.returncode, result.stdout.decode("utf-8", "replace").replace("\r\n", "\n")


def fixtures(tool, work):
    for name in sorted(os.listdir(FIXTURES)):
        if name.endswith(".expected"):
            workbook = os.path.join(FIXTURES, name[:-len(".expected")])
            with open(os.path.join(FIXTURES, name), encoding="utf-8") as file:
                expected = file.read()
            status, output = run(tool, "dump", workbook)
            check(status == 0 and output == expected, f"{name}: read as\n{output}")
    for kind in ("xlsx", "ods"):
        written = os.path.join(work, "written." + kind)
        status, output = run(tool, "write", kind, written)
        check(status == 0 and output == "changed B5\n", f"write {kind}: {status} {output}")
        with open(written, "rb") as file, open(os.path.join(FIXTURES, "written." + kind), "rb") as golden:
            check(file.read() == golden.read(), f"written.{kind} differs from the committed bytes")


def hostile(tool, work):
    subprocess.run([sys.executable, os.path.join(HERE, "make_hostile.py"), work], check=True)
    for name in sorted(os.listdir(work)):
        answer = name.split(".")[-2]
        status, output = run(tool, "dump", os.path.join(work, name))
        if answer == "read":
            check(status == 0, f"{name}: not read: {output[:200]}")
        else:
            last = output.splitlines()[-1] if output else ""
            check(status == 1 and last.startswith(answer + ": "), f"{name}: {status} {last[:200]}")


# The sample sheet as the independent readers must see it: (row, column) -> value of its type.
DATE = datetime.datetime
EXPECTED = {
    (2, 1): "000000000001", (2, 3): DATE(2024, 2, 29), (2, 4): 3.85, (2, 5): 300,
    (3, 1): "372000000000", (3, 2): "  two  spaces ", (3, 3): DATE(1900, 1, 1), (3, 4): -1234.5,
    (4, 1): "000000000003", (4, 3): "unfilled", (4, 4): 0.30000000000000004,
    (5, 1): "000000000004", (5, 3): DATE(2099, 12, 31), (5, 5): 10**15,
    (6, 1): "000000000005", (6, 2): "S\u00e9\u00e1n \U0001f404",
}


def read_by_openpyxl(path):
    import openpyxl
    sheet = openpyxl.load_workbook(path)["Herd"]
    check(sheet.freeze_panes == "A2", f"openpyxl: frozen at {sheet.freeze_panes}")
    check(sheet["A1"].font.b, "openpyxl: the heading is not bold")
    check(sheet["A2"].number_format == "@", "openpyxl: the ID is not in the text format")
    check(sheet["C2"].number_format == "dd/mm/yyyy", f"openpyxl: date shown {sheet['C2'].number_format}")
    check(sheet["D2"].number_format == "0.00", f"openpyxl: amount shown {sheet['D2'].number_format}")
    check(sheet["E2"].number_format == "0", f"openpyxl: weight shown {sheet['E2'].number_format}")
    check(sheet.column_dimensions["A"].width >= 14, "openpyxl: column A too narrow")
    # openpyxl decodes no _xHHHH_ escape but "_x005F_": what it shows is Excel's escaped form.
    check(sheet["B5"].value == "bell_x0007_ latin_x00E9_ _x0041_ <&>", f"openpyxl: B5 {sheet['B5'].value!r}")
    return {place: sheet.cell(*place).value for place in EXPECTED}


def read_by_odf(path):
    from odf import opendocument, table, teletype, text
    document = opendocument.load(path)
    sheet = document.spreadsheet.getElementsByType(table.Table)[0]
    check(sheet.getAttribute("name") == "Herd", "odf: the sheet's name")
    values = {}
    for row_number, row in enumerate(sheet.getElementsByType(table.TableRow), 1):
        column = 0
        for cell in row.getElementsByType(table.TableCell):
            column += 1
            kind = cell.getAttribute("valuetype")
            if kind == "float":
                number = float(cell.getAttribute("value"))
                values[(row_number, column)] = int(number) if number.is_integer() and column == 5 else number
            elif kind == "date":
                values[(row_number, column)] = DATE.fromisoformat(cell.getAttribute("datevalue"))
            elif kind == "string":
                values[(row_number, column)] = "\n".join(
                    teletype.extractText(paragraph) for paragraph in cell.getElementsByType(text.P))
    return {place: values.get(place) for place in EXPECTED}


def libreoffice_csv(path, work):
    profile = os.path.join(work, "profile")
    subprocess.run(["soffice", "--headless", f"-env:UserInstallation=file://{profile}",
                    "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1,,6153",
                    "--outdir", work, path], capture_output=True, timeout=300, check=True)
    with open(os.path.splitext(os.path.join(work, os.path.basename(path)))[0] + ".csv",
              encoding="utf-8", newline="") as file:
        return list(csv.reader(file))


def read_by(reader, tool, work):
    module = {"openpyxl": "openpyxl", "odf": "odf"}.get(reader)
    if module:
        try:
            __import__(module)
        except ImportError:
            print(f"python3-{module} is not installed: skipped")
            sys.exit(77)
    elif shutil.which("soffice") is None:
        print("LibreOffice (soffice) is not installed: skipped")
        sys.exit(77)
    kinds = {"openpyxl": ["xlsx"], "odf": ["ods"], "libreoffice": ["xlsx", "ods"]}[reader]
    for kind in kinds:
        path = os.path.join(work, "herd." + kind)
        run(tool, "write", kind, path)
        if reader == "libreoffice":
            rows = libreoffice_csv(path, work)
            check(rows[0] == ["Animal ID", "Breed", "Bought date", "Cost", "Weight in"], f"{kind}: {rows[0]}")
            check(rows[1] == ["000000000001", "Angus", "29/02/2024", "3.85", "300"], f"{kind}: {rows[1]}")
            # LibreOffice counts the days of 1900 before March one lower than Excel does: its day 1
            # is 31/12/1899, so an .xlsx date of January 1900 shows a day early there alone.
            first_day = "31/12/1899" if kind == "xlsx" else "01/01/1900"
            check(rows[2] == ["372000000000", "  two  spaces ", first_day, "-1234.50", "0"], f"{kind}: {rows[2]}")
            check(rows[3][2:4] == ["unfilled", "0.30"], f"{kind}: {rows[3]}")
            check(rows[5][:2] == ["000000000005", "S\u00e9\u00e1n \U0001f404"], f"{kind}: {rows[5]}")
        else:
            values = read_by_openpyxl(path) if kind == "xlsx" else read_by_odf(path)
            for place, value in EXPECTED.items():
                check(values[place] == value and type(values[place]) is type(value),
                      f"{reader}: {place} is {values[place]!r}, not {value!r}")


def main():
    command = sys.argv[1]
    if command == "fixtures":
        work = os.path.abspath(sys.argv[2])
        tool = sys.argv[3:]
    elif command == "hostile":
        work, tool = os.path.abspath(sys.argv[2]), sys.argv[3:]
    else:
        reader, work, tool = sys.argv[2], os.path.abspath(sys.argv[3]), sys.argv[4:]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    if command == "fixtures":
        fixtures(tool, work)
    elif command == "hostile":
        hostile(tool, work)
    else:
        read_by(reader, tool, work)
    print(f"{command}: {len(failures)} failed")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
