#!/usr/bin/env python3
"""Writes an .xlsx in the form Excel writes it: shared strings (rich text with phonetic runs), a
styles part with built-in and custom date formats, cell references, the 1904 date system, merged
cells, an error, a formula with and without its saved result, and an inline string.
Usage: excel_form.py OUT.xlsx"""
import sys
import zipfile

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"
HEAD = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n'

PARTS = {
    "[Content_Types].xml":
        '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
        '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
        '<Default Extension="xml" ContentType="application/xml"/>'
        '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.ms-excel.sheet.macroEnabled.main+xml"/>'
        '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
        '<Override PartName="/xl/worksheets/sheet2.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
        '<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>'
        '<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>'
        '</Types>',
    "_rels/.rels":
        f'<Relationships xmlns="{PKG}"><Relationship Id="rId1" Type="{REL}/officeDocument" '
        'Target="xl/workbook.xml"/></Relationships>',
    # Sheets listed in an order other than their file names'.
    "xl/workbook.xml":
        f'<workbook xmlns="{MAIN}" xmlns:r="{REL}"><workbookPr date1904="1" defaultThemeVersion="166925"/>'
        '<bookViews><workbookView xWindow="0" yWindow="0"/></bookViews><sheets>'
        '<sheet name="Herd" sheetId="2" r:id="rId7"/><sheet name="Notes &amp; more" sheetId="1" r:id="rId3"/>'
        '</sheets><calcPr calcId="191029"/></workbook>',
    "xl/_rels/workbook.xml.rels":
        f'<Relationships xmlns="{PKG}">'
        f'<Relationship Id="rId3" Type="{REL}/worksheet" Target="worksheets/sheet1.xml"/>'
        f'<Relationship Id="rId7" Type="{REL}/worksheet" Target="/xl/worksheets/sheet2.xml"/>'
        f'<Relationship Id="rId8" Type="{REL}/sharedStrings" Target="sharedStrings.xml"/>'
        f'<Relationship Id="rId9" Type="{REL}/styles" Target="styles.xml"/></Relationships>',
    "xl/sharedStrings.xml":
        f'<sst xmlns="{MAIN}" count="7" uniqueCount="7">'
        '<si><t>Animal ID</t></si><si><t>Bought date</t></si><si><t>Cost</t></si>'
        '<si><r><rPr><b/><sz val="11"/></rPr><t>Sea</t></r><r><t xml:space="preserve">n </t></r>'
        '<rPh sb="0" eb="3"><t>SHON</t></rPh><phoneticPr fontId="1"/></si>'
        '<si><t>Merged over two</t></si><si><t>tab_x0009_and_x000D_cr</t></si>'
        '<si><t>Weight</t></si></sst>',
    "xl/styles.xml":
        f'<styleSheet xmlns="{MAIN}"><numFmts count="2">'
        '<numFmt numFmtId="164" formatCode="[$-1809]dd\\/mm\\/yyyy;@"/>'
        '<numFmt numFmtId="165" formatCode="&quot;€&quot;#,##0.0"/></numFmts>'
        '<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>'
        '<fills count="1"><fill><patternFill patternType="none"/></fill></fills>'
        '<borders count="1"><border/></borders>'
        '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>'
        '<cellXfs count="5"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>'
        '<xf numFmtId="14" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>'
        '<xf numFmtId="164" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>'
        '<xf numFmtId="165" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>'
        '<xf numFmtId="49" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>'
        '</cellXfs></styleSheet>',
    # The herd: a header of shared strings, IDs as numbers and as text, dates in the 1904 system
    # by a built-in and a custom format, a price shown with one decimal, an error, formulas.
    "xl/worksheets/sheet2.xml":
        f'<worksheet xmlns="{MAIN}" xmlns:r="{REL}" xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006">'
        '<dimension ref="A1:E5"/><sheetViews><sheetView tabSelected="1" workbookViewId="0">'
        '<pane ySplit="1" topLeftCell="A2" activePane="bottomLeft" state="frozen"/></sheetView></sheetViews>'
        '<sheetData>'
        '<row r="1" spans="1:5"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>'
        '<c r="C1" t="s"><v>2</v></c><c r="D1" t="s"><v>6</v></c><c r="E1" t="s"><v>3</v></c></row>'
        '<row r="2" spans="1:5"><c r="A2"><v>372000000000</v></c><c r="B2" s="1"><v>43951</v></c>'
        '<c r="C2" s="3"><v>3.8500000000000001</v></c><c r="D2"><v>300</v></c>'
        '<c r="E2" t="s"><v>3</v></c></row>'
        '<row r="3" spans="1:5"><c r="A3" s="4" t="s"><v>5</v></c><c r="B3" s="2"><v>43951.5</v></c>'
        '<c r="C3" t="e"><f>1/0</f><v>#DIV/0!</v></c><c r="D3"><f>D2*2</f></c>'
        '<c r="E3" t="str"><f>E2&amp;"!"</f><v>Sean !</v></c></row>'
        '<row r="5"><c r="A5" s="4" t="inlineStr"><is><t>000000000005</t></is></c>'
        '<c r="B5" t="b"><v>0</v></c><c r="C5" t="s"><v>4</v></c></row>'
        '<row r="6"><c r="C6"><v>99</v></c></row>'
        '</sheetData><mergeCells count="1"><mergeCell ref="C5:D6"/></mergeCells>'
        '<pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/></worksheet>',
    "xl/worksheets/sheet1.xml":
        f'<worksheet xmlns="{MAIN}"><sheetData><row r="1"><c r="B1" t="s"><v>4</v></c></row>'
        '</sheetData></worksheet>',
}

with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as book:
    for name, text in PARTS.items():
        info = zipfile.ZipInfo(name, date_time=(2024, 5, 1, 12, 0, 0))
        info.compress_type = zipfile.ZIP_DEFLATED
        book.writestr(info, HEAD + text)
