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

// The characters of a value that a message names, as a terminal shows them as U+FFFD or hardly
// at all: "a tab, U+0009", "a no-break space, U+00A0"; in text read as Windows-1252, each of the
// five bytes it leaves undefined as "byte 0x81, not a character in Windows-1252". Each character
// once, in the order they first appear in the first 1024 bytes, at most three, joined by "; ";
// empty for none.
std::string NamedCharacters(std::string_view text, TextEncoding encoding);
