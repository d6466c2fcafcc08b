#pragma once

#include <string>
#include <string_view>

// The bytes of a CSV file as UTF-8 text. Spreadsheets save CSV files in three encodings: UTF-8
// (with or without a byte-order mark), UTF-16 with a byte-order mark (Excel's "Unicode Text"),
// and Windows-1252 (Excel's "CSV (Comma delimited)" in western Europe). A byte-order mark decides;
// without one, bytes that are valid UTF-8 are UTF-8 and any others are Windows-1252.

enum class TextEncoding { kUtf8, kUtf16, kWindows1252 };

struct CsvText {
  std::string utf8;  // without a byte-order mark
  TextEncoding encoding = TextEncoding::kUtf8;
  bool valid = true;  // false for text marked as UTF-16 that is not valid UTF-16
};

CsvText DecodeCsvText(std::string bytes);
