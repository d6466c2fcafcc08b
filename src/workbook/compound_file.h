#pragma once

#include <string_view>

#include "workbook/workbook_problem.h"

// OLE compound files (CFB), the container of an .xls workbook and of a password-protected .xlsx.

inline constexpr std::string_view kCompoundFileMagic = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

// What an OLE compound file holds, as a refusal: kEncrypted for an encrypted Office Open XML
// package (an "EncryptionInfo" stream), kXls for an Excel 97-2003 workbook (a "Workbook" or
// "Book" stream), kNotWorkbook for anything else (a Word .doc, say). The directory entries are
// looked for where they can stand (every 128 bytes after the 512-byte header) rather than by
// following the file's allocation chains: only their names are wanted.
WorkbookError InspectCompoundFile(std::string_view bytes);
