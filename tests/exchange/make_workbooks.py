#!/usr/bin/env python3
"""Writes the workbooks of the import tables that LibreOffice cannot make from a CSV file: .xlsx
files in the form Excel writes them (shared strings with rich text and phonetic runs, inline
strings, a styles part with built-in and custom number formats, the 1904 date system, booleans,
errors, formulas with and without their saved results, merged cells) and .ods files with typed
values, covered cells, repeats, spans and errors. The same bytes every time (fixed zip dates).
Usage: make_workbooks.py TABLES    TABLES: tests/exchange (files go to forms/, accepted/, refused/)"""
import datetime
import os
import sys
import zipfile
from xml.sax.saxutils import escape as escape_markup

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"
HEAD = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n'


def escape(text):
    return escape_markup(text, {'"': "&quot;"})


COLUMNS = ["Animal ID", "Supplier", "Bought date", "Breed", "Sex", "Cost", "Weight in",
           "Processing cost", "Price per kg", "Sold date", "Sold", "Weight out", "Gross sale price"]

# The styles of the cells (cellXfs), by name: a built-in date format (14, which Excel shows in
# the computer's own order), custom formats (a day-first date, one decimal, twelve digits) and
# text ("@").
STYLES = {"general": 0, "date": 1, "day_first": 2, "one_decimal": 3, "twelve_digits": 4,
          "text": 5}
STYLES_PART = (
    f'<styleSheet xmlns="{MAIN}"><numFmts count="3">'
    '<numFmt numFmtId="164" formatCode="[$-1809]dd\\/mm\\/yyyy;@"/>'
    '<numFmt numFmtId="165" formatCode="0.0"/><numFmt numFmtId="166" formatCode="000000000000"/>'
    '</numFmts><fonts count="2"><font><sz val="11"/><name val="Calibri"/></font>'
    '<font><b/><sz val="11"/><name val="Calibri"/></font></fonts>'
    '<fills count="1"><fill><patternFill patternType="none"/></fill></fills>'
    '<borders count="1"><border/></borders>'
    '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>'
    '<cellXfs count="6"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>'
    '<xf numFmtId="14" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>'
    '<xf numFmtId="164" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>'
    '<xf numFmtId="165" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>'
    '<xf numFmtId="166" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>'
    '<xf numFmtId="49" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>'
    '</cellXfs></styleSheet>')


def write_zip(path, parts):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as book:
        for name, text in parts.items():
            info = zipfile.ZipInfo(name, date_time=(2025, 1, 1, 12, 0, 0))
            info.compress_type = zipfile.ZIP_STORED if name == "mimetype" else zipfile.ZIP_DEFLATED
            book.writestr(info, text)


def column_letters(number):
    letters = ""
    number += 1
    while number:
        number, rest = divmod(number - 1, 26)
        letters = chr(65 + rest) + letters
    return letters


# Cells of an .xlsx sheet, each a function of (reference, shared strings, the book's date system)
# giving its <c> element.
def text(value, style="general"):
    return lambda ref, shared, _: (f'<c r="{ref}" s="{STYLES[style]}" t="s">'
                                   f'<v>{shared.add(escape(value))}</v></c>')


def rich(runs, phonetic=""):
    """Rich text in runs (the first bold), with a phonetic run that a reader leaves out."""
    def cell(ref, shared, _):
        xml = "".join(f'<r>{"<rPr><b/></rPr>" if number == 0 else ""}'
                      f'<t xml:space="preserve">{escape(run)}</t></r>'
                      for number, run in enumerate(runs))
        if phonetic:
            xml += f'<rPh sb="0" eb="4"><t>{escape(phonetic)}</t></rPh><phoneticPr fontId="0"/>'
        return f'<c r="{ref}" t="s"><v>{shared.add(xml, rich=True)}</v></c>'
    return cell


def inline(value):
    return lambda ref, *_: f'<c r="{ref}" t="inlineStr"><is><t>{escape(value)}</t></is></c>'


def number(value, style="general"):
    return lambda ref, *_: f'<c r="{ref}" s="{STYLES[style]}"><v>{value}</v></c>'


def date(year, month, day, style="date"):
    def cell(ref, _, from1904):
        start = datetime.date(1904, 1, 1) if from1904 else datetime.date(1899, 12, 30)
        serial = (datetime.date(year, month, day) - start).days
        return f'<c r="{ref}" s="{STYLES[style]}"><v>{serial}</v></c>'
    return cell


def boolean(value):
    return lambda ref, *_: f'<c r="{ref}" t="b"><v>{int(value)}</v></c>'


def error(value):
    return lambda ref, *_: f'<c r="{ref}" t="e"><f>1/0</f><v>{escape(value)}</v></c>'


def formula(expression, saved=None, kind=""):
    """A formula with its saved result, or without one (as a program that never calculates writes
    it)."""
    def cell(ref, *_):
        kind_attribute = f' t="{kind}"' if kind else ""
        saved_value = "" if saved is None else f"<v>{escape(str(saved))}</v>"
        return f'<c r="{ref}"{kind_attribute}><f>{escape(expression)}</f>{saved_value}</c>'
    return cell


class SharedStrings:
    def __init__(self):
        self.items = []

    def add(self, xml, rich=False):
        item = xml if rich else f"<t>{xml}</t>"
        if item not in self.items:
            self.items.append(item)
        return self.items.index(item)

    def part(self):
        return (f'<sst xmlns="{MAIN}" count="{len(self.items)}" uniqueCount="{len(self.items)}">'
                + "".join(f"<si>{item}</si>" for item in self.items) + "</sst>")


def header_row():
    return [text(name) for name in COLUMNS]


def sheet_part(rows, shared, from1904, merged=(), frozen=True):
    """rows: {row number: [cell or None, ...]}."""
    xml = f'<worksheet xmlns="{MAIN}" xmlns:r="{REL}">'
    if frozen:
        xml += ('<sheetViews><sheetView workbookViewId="0"><pane ySplit="1" topLeftCell="A2" '
                'activePane="bottomLeft" state="frozen"/></sheetView></sheetViews>')
    xml += "<sheetData>"
    for row_number in sorted(rows):
        cells = rows[row_number]
        xml += f'<row r="{row_number}" spans="1:{len(cells)}">'
        for column, cell in enumerate(cells):
            if cell is not None:
                xml += cell(f"{column_letters(column)}{row_number}", shared, from1904)
        xml += "</row>"
    xml += "</sheetData>"
    if merged:
        xml += f'<mergeCells count="{len(merged)}">'
        xml += "".join(f'<mergeCell ref="{area}"/>' for area in merged) + "</mergeCells>"
    return xml + '<pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75"/></worksheet>'


def write_xlsx(path, sheets, from1904=False):
    """sheets: [(name, rows, merged areas)]."""
    shared = SharedStrings()
    parts = {}
    system = ' date1904="1"' if from1904 else ""
    workbook = (f'<workbook xmlns="{MAIN}" xmlns:r="{REL}">'
                f'<workbookPr{system} defaultThemeVersion="166925"/><sheets>')
    links = f'<Relationships xmlns="{PKG}">'
    types = ('<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
             '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
             '<Default Extension="xml" ContentType="application/xml"/>'
             '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
             '<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>'
             '<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>')
    for number, (name, rows, merged) in enumerate(sheets, 1):
        workbook += f'<sheet name="{escape(name)}" sheetId="{number}" r:id="rId{number}"/>'
        links += (f'<Relationship Id="rId{number}" Type="{REL}/worksheet" '
                  f'Target="worksheets/sheet{number}.xml"/>')
        types += (f'<Override PartName="/xl/worksheets/sheet{number}.xml" ContentType='
                  '"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>')
        parts[f"xl/worksheets/sheet{number}.xml"] = HEAD + sheet_part(rows, shared, from1904,
                                                                       merged, number == 1)
    links += (f'<Relationship Id="rS" Type="{REL}/sharedStrings" Target="sharedStrings.xml"/>'
              f'<Relationship Id="rT" Type="{REL}/styles" Target="styles.xml"/></Relationships>')
    write_zip(path, {
        "[Content_Types].xml": HEAD + types + "</Types>",
        "_rels/.rels": HEAD + f'<Relationships xmlns="{PKG}"><Relationship Id="rId1" '
                              f'Type="{REL}/officeDocument" Target="xl/workbook.xml"/></Relationships>',
        "xl/workbook.xml": HEAD + workbook + "</sheets></workbook>",
        "xl/_rels/workbook.xml.rels": HEAD + links,
        "xl/sharedStrings.xml": HEAD + shared.part(),
        "xl/styles.xml": HEAD + STYLES_PART,
        **parts,
    })


# Cells of an .ods table, each its <table:table-cell> element (or a covered cell's).
ODS_NAMESPACES = (
    'xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
    'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
    'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
    'xmlns:calcext="urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0" '
    'xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.3"')


def ods_text(value, spans=False):
    paragraph = escape(value)
    if spans:  # a run of its own, and spaces as <text:s/>, as LibreOffice writes them
        first, _, rest = value.partition(" ")
        paragraph = f'{escape(first)}<text:s/><text:span text:style-name="T1">{escape(rest)}</text:span>'
    return (f'<table:table-cell office:value-type="string" calcext:value-type="string">'
            f"<text:p>{paragraph}</text:p></table:table-cell>")


def ods_float(value, shown=None):
    return (f'<table:table-cell office:value-type="float" office:value="{value}" '
            f'calcext:value-type="float"><text:p>{shown or value}</text:p></table:table-cell>')


def ods_date(year, month, day, time=""):
    iso = f"{year:04d}-{month:02d}-{day:02d}"
    return (f'<table:table-cell office:value-type="date" office:date-value="{iso}{time}" '
            f'calcext:value-type="date"><text:p>{day:02d}/{month:02d}/{year}</text:p>'
            "</table:table-cell>")


def ods_boolean(value):
    word = "true" if value else "false"
    return (f'<table:table-cell office:value-type="boolean" office:boolean-value="{word}" '
            f'calcext:value-type="boolean"><text:p>{word.upper()}</text:p></table:table-cell>')


def ods_error(shown):
    return ('<table:table-cell table:formula="of:=1/0" office:value-type="string" '
            'office:string-value="" calcext:value-type="error">'
            f"<text:p>{escape(shown)}</text:p></table:table-cell>")


def ods_formula_without_result(expression):
    return f'<table:table-cell table:formula="{escape(expression)}"/>'


def ods_formula(expression, value):
    return (f'<table:table-cell table:formula="{escape(expression)}" office:value-type="float" '
            f'office:value="{value}" calcext:value-type="float"><text:p>{value}</text:p>'
            "</table:table-cell>")


def ods_empty(repeated=1):
    return ('<table:table-cell/>' if repeated == 1 else
            f'<table:table-cell table:number-columns-repeated="{repeated}"/>')


def ods_spanned(cell, columns):
    """A cell merged over `columns` columns, followed by the cells it covers."""
    cell = cell.replace("<table:table-cell ",
                        f'<table:table-cell table:number-columns-spanned="{columns}" '
                        'table:number-rows-spanned="1" ', 1)
    covered = ("<table:covered-table-cell/>" if columns == 2 else
               f'<table:covered-table-cell table:number-columns-repeated="{columns - 1}"/>')
    return cell + covered


def ods_header():
    return "".join(ods_text(name) for name in COLUMNS)


def write_ods(path, tables):
    """tables: [(name, [row XML, ...])]; a row's XML is its cells, or a whole <table:table-row>."""
    body = ""
    for name, rows in tables:
        body += f'<table:table table:name="{escape(name)}">'
        body += '<table:table-column table:number-columns-repeated="14"/>'
        for row in rows:
            body += row if row.startswith("<table:table-row") else f"<table:table-row>{row}</table:table-row>"
        body += "</table:table>"
    content = (f'<?xml version="1.0" encoding="UTF-8"?>\n<office:document-content {ODS_NAMESPACES}>'
               f"<office:body><office:spreadsheet>{body}</office:spreadsheet></office:body>"
               "</office:document-content>")
    manifest = ('<?xml version="1.0" encoding="UTF-8"?>\n<manifest:manifest '
                'xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.3">'
                '<manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>'
                '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>'
                "</manifest:manifest>")
    write_zip(path, {"mimetype": "application/vnd.oasis.opendocument.spreadsheet",
                     "content.xml": content, "META-INF/manifest.xml": manifest})


def excel_form(path):
    """The plain herd (forms/plain.txt) as Excel keeps it: a merged title row above the header, IDs
    as numbers shown with twelve digits and as text, dates by a built-in and a custom format in
    the 1904 system, a price stored as 3.8500000000000001 and shown with one decimal, the sold
    flag as tick boxes and as a formula, the gross sale price as a formula with its result, rich
    text with a phonetic run, an inline string, and a Notes column (not read) holding an error
    and a formula without its result. A sheet of notes before it holds no herd list."""
    herd = {
        1: [text("Herd register 2025")] + [None] * 13,
        2: header_row() + [text("Notes")],
        3: [number(101, "twelve_digits"), rich(["Sean ", "O Briain"], "SHON"),
            date(2024, 11, 5, "date"), inline("Hereford"), text("f"), number(1050), number(420),
            number(60), number("3.8500000000000001", "one_decimal"), date(2025, 3, 20, "day_first"),
            boolean(True), number(517), formula("L3*I3", "1990.45"), error("#N/A")],
        4: [text("000000000102", "text"), text("Mary Muller"), date(2025, 1, 15, "day_first"),
            text("Aberdeen Angus"), text("m"), number(1200), number(395), None, None, None,
            boolean(False), None, None, formula("N3&\"!\"")],
        5: [number(103), text("Tom Walsh"), date(2025, 2, 1), text("Limousin"), text("m"),
            number(900), number(380), number(45), number("4.0999999999999996"),
            date(2025, 6, 1, "day_first"), formula('IF(J5<>"",1,0)', 1), number(610),
            number(2501)],
    }
    notes = {1: [text("Bought at the mart in Ennis")], 2: [number(3.85), date(2025, 1, 1)]}
    write_xlsx(path, [("Notes", notes, ()), ("Herd", herd, ("A1:M1",))], from1904=True)


def odf_form(path):
    """The plain herd as LibreOffice keeps it in .ods: a title merged over the columns, date values
    (one with a time of day), numbers shown otherwise than stored, a supplier in two runs with a
    space element, the sold flag as tick boxes and a formula, empty cells repeated."""
    rows = [
        ods_spanned(ods_text("Herd register 2025"), 13),
        ods_header(),
        (ods_text("000000000101") + ods_text("Sean O Briain", spans=True) + ods_date(2024, 11, 5)
         + ods_text("Hereford") + ods_text("f") + ods_float(1050) + ods_float(420) + ods_float(60)
         + ods_float("3.85", "3.9") + ods_date(2025, 3, 20, "T10:30:00") + ods_boolean(True)
         + ods_float(517) + ods_formula("of:=[.L3]*[.I3]", "1990.45")),
        (ods_float(102, "000000000102") + ods_text("Mary Muller") + ods_date(2025, 1, 15)
         + ods_text("Aberdeen Angus") + ods_text("m") + ods_float(1200) + ods_float(395)
         + ods_empty(3) + ods_boolean(False) + ods_empty(2)),
        (ods_float(103) + ods_text("Tom Walsh") + ods_date(2025, 2, 1) + ods_text("Limousin")
         + ods_text("m") + ods_float(900) + ods_float(380) + ods_float(45) + ods_float("4.1")
         + ods_date(2025, 6, 1) + ods_formula('of:=IF([.J5]<>"";1;0)', 1) + ods_float(610)
         + ods_float(2501)),
        '<table:table-row table:number-rows-repeated="1048571"><table:table-cell '
        'table:number-columns-repeated="16384"/></table:table-row>',
    ]
    write_ods(path, [("Herd", rows)])


def typed_cells_xlsx(path):
    """Typed cells that the herd's rules refuse, each named by its cell: an ID of 1.5, a number in a
    date column, an error, a formula without its result, a date in a cost column, a boolean as a
    weight, a date out of the years kept, a merged area whose other cell is empty, a text cell of
    two lines, a price written as text with a decimal comma, and an ID stored as a number that
    another row holds as text."""
    rows = {
        1: header_row(),
        2: [number(1.5), text("Ann"), number(45000), text("Angus"), text("f"),
            error("#DIV/0!"), formula("G1*2")],
        3: [text("000000000002"), text("Ann"), date(1999, 12, 31), text("Angus"), None,
            date(2024, 5, 1), boolean(True)],
        4: [number(372000000000), text("Tom\nWalsh"), date(2024, 5, 1), text("Angus"), text("m"),
            number(100), number(300), number(10), text("3,85"), date(2025, 5, 1), None,
            number(500), number(1925)],
        5: [text("000000000005"), text("Ann"), date(2024, 5, 1), text("Angus"), text("f"),
            number(100), number(300)],
        6: [number(5), text("Ann"), date(2024, 5, 2), text("Angus"), text("f"), number(100),
            number(300)],
    }
    write_xlsx(path, [("Herd", rows, ("D3:E3",))])


def typed_cells_ods(path):
    """The same in .ods: an ID of 1.5, an error, a formula without its result, a date in a cost
    column, a boolean as a cost, a date out of the years kept, covered cells, LibreOffice's own
    error."""
    rows = [
        ods_header(),
        (ods_float(1.5) + ods_text("Ann") + ods_date(2024, 5, 1) + ods_text("Angus")
         + ods_text("f") + ods_error("#DIV/0!") + ods_formula_without_result("of:=[.G1]*2")),
        (ods_text("000000000002") + ods_text("Ann") + ods_date(2100, 1, 1)
         + ods_spanned(ods_text("Angus"), 2) + ods_date(2024, 5, 1) + ods_float(300)),
        (ods_float(3) + ods_text("Ann") + ods_date(2024, 5, 1) + ods_text("Angus") + ods_text("f")
         + ods_boolean(True) + ods_error("Err:502")),
    ]
    write_ods(path, [("Herd", rows)])


def herd_rows(first_id, bought_text=None):
    rows = {1: header_row()}
    for offset in range(2):
        bought = text(bought_text) if bought_text and offset == 0 else date(2024, 5, 1 + offset)
        rows[2 + offset] = [text(f"{first_id + offset:012d}"), text("Ann"), bought, text("Angus"),
                            text("f"), number(100), number(300)]
    return rows


def two_herd_sheets(path):
    """Two sheets with a herd list, one of whose names needs quotes in a reference, and a sheet of
    notes between them: refused without --sheet; with it, the one named."""
    write_xlsx(path, [("Herd 2024", herd_rows(1), ()), ("Notes", {1: [text("sold at Ennis")]}, ()),
                      ("Herd 2025", herd_rows(11, "5/11/2024"), ())])


def header_in_second_sheet(path):
    """A herd sheet after a sheet of notes whose header row names a column twice: refused as the
    header row of a herd list, its cells named by their references."""
    header = [text(name) for name in COLUMNS[:7]] + [text("COST")]
    rows = {1: header, 2: [text("000000000001"), text("Ann"), date(2024, 5, 1), text("Angus"),
                           text("f"), number(100), number(300), number(100)]}
    write_xlsx(path, [("Notes", {1: [text("sold at Ennis")]}, ()), ("Herd", rows, ())])


def no_herd_sheet(path):
    """Sheets without a herd list: one of numbers, one whose header row misspells two columns."""
    numbers = [ods_float(1) + ods_float(2), ods_float(3)]
    notes = ["".join(ods_text(name) for name in
                     ["Animal ID", "Supplier", "Bought date", "Breed", "Sex", "Costs", "Weigth in"]),
             ods_text("000000000001") + ods_text("Ann")]
    write_ods(path, [("Sheet1", numbers), ("Notes", notes)])


def main(tables):
    excel_form(os.path.join(tables, "forms", "excel_form.xlsx"))
    odf_form(os.path.join(tables, "forms", "odf_form.ods"))
    typed_cells_xlsx(os.path.join(tables, "refused", "typed_cells.xlsx"))
    typed_cells_ods(os.path.join(tables, "refused", "typed_cells.ods"))
    two_herd_sheets(os.path.join(tables, "refused", "two_herd_sheets.xlsx"))
    no_herd_sheet(os.path.join(tables, "refused", "no_herd_sheet.ods"))
    header_in_second_sheet(os.path.join(tables, "refused", "header_in_second_sheet.xlsx"))


if __name__ == "__main__":
    main(sys.argv[1])
