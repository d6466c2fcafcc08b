#!/usr/bin/env python3
"""Writes hostile workbooks into a folder, each named after what the reader must answer
(NAME.KIND.xlsx: refused as KIND; NAME.read.xlsx: read), none larger than 8 MB:
zip bombs (one entry of a high ratio; entries of a low ratio that pass 64 MiB in all), a large
entry never read, a document type declaration with nested entities, deep nesting, .ods repeats
of millions of cells and trailing empty ones, a cut zip, an Excel 97-2003 file and an encrypted
one (OLE compound files), an encrypted .ods, a zip that holds no workbook, and more shared
strings than are held.
Usage: make_hostile.py FOLDER"""
import os
import sys
import zipfile
import zlib

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
ODS_HEAD = ('<office:document-content xmlns:office="o" xmlns:table="t" xmlns:text="x">'
            '<office:body><office:spreadsheet><table:table table:name="Herd">')
ODS_TAIL = '</table:table></office:spreadsheet></office:body></office:document-content>'
CELL = '<table:table-cell office:value-type="float" office:value="1"/>'


def xlsx_parts(sheets, shared_strings=None):
    """The parts of an .xlsx with the given sheets (each a callable writing its XML in pieces or
    a text) and shared strings."""
    workbook = f'<workbook xmlns="{MAIN}" xmlns:r="{REL}"><sheets>'
    links = '<Relationships xmlns="x">'
    parts = {}
    for number, sheet in enumerate(sheets, 1):
        workbook += f'<sheet name="S{number}" sheetId="{number}" r:id="rId{number}"/>'
        links += (f'<Relationship Id="rId{number}" Type="{REL}/worksheet" '
                  f'Target="worksheets/sheet{number}.xml"/>')
        parts[f"xl/worksheets/sheet{number}.xml"] = sheet
    if shared_strings is not None:
        links += f'<Relationship Id="rS" Type="{REL}/sharedStrings" Target="sharedStrings.xml"/>'
        parts["xl/sharedStrings.xml"] = shared_strings
    return {
        "[Content_Types].xml":
            '<Types><Override PartName="/xl/workbook.xml" ContentType="application/'
            'vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/></Types>',
        "_rels/.rels":
            f'<Relationships><Relationship Id="r" Type="{REL}/officeDocument" '
            'Target="xl/workbook.xml"/></Relationships>',
        "xl/workbook.xml": workbook + "</sheets></workbook>",
        "xl/_rels/workbook.xml.rels": links + "</Relationships>",
        **parts,
    }


def write_zip(path, parts):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as book:
        for name, content in parts.items():
            if callable(content):
                with book.open(name, "w") as entry:
                    content(entry)
            else:
                book.writestr(name, content)
    assert os.path.getsize(path) <= 8 << 20, path


def repeated(head, piece, count, tail):
    def write(entry):
        entry.write(head.encode())
        block = (piece * 4096).encode()
        for _ in range(count // 4096):
            entry.write(block)
        entry.write(tail.encode())
    return write


def numbered_rows(first, count):
    def write(entry):
        entry.write(f'<worksheet xmlns="{MAIN}"><sheetData>'.encode())
        for start in range(first, first + count, 1000):
            entry.write("".join(f'<row r="{n}" spans="1:1" ht="15" customHeight="1">'
                                f'<c r="A{n}" s="0"><v>{n}</v></c></row>'
                                for n in range(start, start + 1000)).encode())
        entry.write(b"</sheetData></worksheet>")
    return write


def compound_file(streams):
    """An OLE compound file's header and a directory sector naming the streams."""
    header = bytearray(512)
    header[0:8] = bytes.fromhex("D0CF11E0A1B11AE1")
    header[0x1A:0x1E] = bytes([0x3E, 0, 3, 0])
    header[0x1C:0x20] = bytes([0xFE, 0xFF, 9, 0])
    directory = bytearray()
    for name in ["Root Entry"] + streams:
        entry = bytearray(128)
        encoded = name.encode("utf-16-le")
        entry[0:len(encoded)] = encoded
        entry[64] = len(encoded) + 2
        entry[66] = 5 if name == "Root Entry" else 2
        directory += entry
    return bytes(header) + bytes(directory) + bytes(512 * 4)


def main(folder):
    os.makedirs(folder, exist_ok=True)
    path = lambda name: os.path.join(folder, name)
    write_zip(path("sheet_of_400_mib.bomb.xlsx"), xlsx_parts(
        [repeated(f'<worksheet xmlns="{MAIN}"><sheetData>', "<row/>" * 16, 1 << 22,
                  "</sheetData></worksheet>")]))
    write_zip(path("sheets_of_90_mib.bomb.xlsx"),
              xlsx_parts([numbered_rows(1 + 250000 * i, 250000) for i in range(4)]))
    unread = xlsx_parts([f'<worksheet xmlns="{MAIN}"><sheetData><row><c><v>1</v></c></row>'
                         '</sheetData></worksheet>'])
    unread["xl/media/image1.bin"] = repeated("", "\0" * 64, 1 << 22, "")
    write_zip(path("large_entry_never_read.read.xlsx"), unread)
    laughs = ('<!DOCTYPE lolz [<!ENTITY lol "lol">'
              + "".join(f'<!ENTITY lol{i} "{("&lol" + str(i - 1) + ";") * 10 if i else "&lol;" * 10}">'
                        for i in range(9)) + ']>')
    write_zip(path("billion_laughs.document-type.xlsx"), xlsx_parts(
        [f'<worksheet xmlns="{MAIN}"><sheetData/></worksheet>'],
        laughs + f'<sst xmlns="{MAIN}"><si><t>&lol8;</t></si></sst>'))
    write_zip(path("nested_a_million_deep.too-deep.xlsx"), xlsx_parts(
        [repeated(f'<worksheet xmlns="{MAIN}">', "<a>", 1 << 20, "")]))
    write_zip(path("shared_strings_past_a_million.too-many-strings.xlsx"), xlsx_parts(
        [f'<worksheet xmlns="{MAIN}"/>'],
        "<sst>" + "".join(f"<si><t>{i}</t></si>" for i in range(1100000)) + "</sst>"))
    ods = lambda body: {"mimetype": "application/vnd.oasis.opendocument.spreadsheet",
                        "content.xml": ODS_HEAD + body + ODS_TAIL}
    write_zip(path("rows_repeated_a_million_times.too-many-repeats.ods"), ods(
        '<table:table-row table:number-rows-repeated="1048000">'
        f'<table:table-cell office:value-type="float" office:value="1" '
        'table:number-columns-repeated="1000"/></table:table-row>'))
    write_zip(path("trailing_empty_repeats.read.ods"), ods(
        f'<table:table-row>{CELL}<table:table-cell table:number-columns-repeated="16383"/>'
        '</table:table-row><table:table-row table:number-rows-repeated="1048575">'
        '<table:table-cell table:number-columns-repeated="16384"/></table:table-row>'
        + '<table:table-row table:number-rows-repeated="4000000000"/>' * 1000))
    whole = os.path.join(folder, "whole.xlsx")
    write_zip(whole, xlsx_parts([numbered_rows(1, 2000)]))
    with open(whole, "rb") as file:
        data = file.read()
    os.remove(whole)
    with open(path("cut_in_half.damaged-zip.xlsx"), "wb") as file:
        file.write(data[:len(data) // 2])
    with open(path("excel_97.xls.xls"), "wb") as file:
        file.write(compound_file(["Workbook", "\x05SummaryInformation"]))
    with open(path("password.encrypted.xlsx"), "wb") as file:
        file.write(compound_file(["EncryptionInfo", "EncryptedPackage"]))
    # LibreOffice's password: the parts encrypted, as the manifest's encryption data says.
    write_zip(path("password.encrypted.ods"), {
        "mimetype": "application/vnd.oasis.opendocument.spreadsheet",
        "content.xml": bytes(range(256)) * 4,
        "META-INF/manifest.xml":
            '<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0">'
            '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml">'
            '<manifest:encryption-data manifest:checksum-type="SHA1/1K" manifest:checksum="AA==">'
            '<manifest:algorithm manifest:algorithm-name="Blowfish CFB" '
            'manifest:initialisation-vector="AA=="/></manifest:encryption-data>'
            "</manifest:file-entry></manifest:manifest>"})
    # A word processor's document, a zip like a workbook's.
    write_zip(path("word_document.not-workbook.xlsx"), {
        "[Content_Types].xml": "<Types/>",
        "word/document.xml": "<document><body><p>Herd</p></body></document>"})


if __name__ == "__main__":
    main(sys.argv[1])
