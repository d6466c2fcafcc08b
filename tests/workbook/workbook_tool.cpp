// A small program over the workbook floor, for the tests and the benchmark on both systems:
//   workbook_tool dump FILE        the kind, the sheets and every typed cell, or the refusal
//   workbook_tool write KIND OUT   the sample sheet as KIND (xlsx or ods); the changed cells
// Exit status: 0 read or written, 1 refused (with the refusal's kind first on standard output),
// 2 a usage mistake.
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/cell_reference.h"
#include "workbook/cell_value.h"
#include "workbook/workbook_problem.h"
#include "workbook/workbook_reader.h"
#include "workbook/workbook_writer.h"

namespace {

// There is no default label, so a compiler can warn when a new problem lacks a name; "?" is left
// for a value outside the enumeration.
std::string_view ProblemName(WorkbookProblem problem) {
  switch (problem) {
    case WorkbookProblem::kNone: return "none";
    case WorkbookProblem::kNotWorkbook: return "not-workbook";
    case WorkbookProblem::kXls: return "xls";
    case WorkbookProblem::kEncrypted: return "encrypted";
    case WorkbookProblem::kDamagedZip: return "damaged-zip";
    case WorkbookProblem::kUnsupportedZip: return "unsupported-zip";
    case WorkbookProblem::kTooManyEntries: return "too-many-entries";
    case WorkbookProblem::kBomb: return "bomb";
    case WorkbookProblem::kDamagedXml: return "damaged-xml";
    case WorkbookProblem::kDocumentType: return "document-type";
    case WorkbookProblem::kTooDeep: return "too-deep";
    case WorkbookProblem::kTooLong: return "too-long";
    case WorkbookProblem::kTooManyRepeats: return "too-many-repeats";
    case WorkbookProblem::kTooManyStrings: return "too-many-strings";
    case WorkbookProblem::kDamagedWorkbook: return "damaged-workbook";
    case WorkbookProblem::kNoSuchSheet: return "no-such-sheet";
  }
  return "?";
}

// Bytes outside printable ASCII as \xHH, so that every value shows on one line.
std::string Shown(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    // Plain char may be signed, and then a byte such as 0xC3 would be negative, pass the < 0x20
    // test and give a wrong index into kHex.
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass through unchanged, so UTF-8 text stays readable. The backslash is
    // escaped to keep the output unambiguous: a line feed shows as \x0A, while those four
    // characters typed in a cell show as \x5Cx0A.
    if (byte < 0x20 || byte == 0x7F || c == '\\') {
      static constexpr std::string_view kHex = "0123456789ABCDEF";
      shown += "\\x";
      shown += kHex[byte >> 4U];
      shown += kHex[byte & 0xFU];
    } else {
      shown += c;
    }
  }
  return shown;
}

// Returns the exit status for a refusal, so that callers can report and leave in one statement.
int Refused(const WorkbookError& error) {
  std::cout << ProblemName(error.problem) << ": " << Shown(DescribeError(error)) << '\n';
  return 1;
}

int Dump(const char* path) {
  std::ifstream file(path, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The iterators work on the buffer and leave the stream's state alone, so a file that did not
  // open still has its fail bit here. An empty file passes, and Workbook::Open decides about it.
  if (!file.good() && !file.eof()) {
    std::cerr << "cannot read " << path << '\n';
    return 2;
  }
  WorkbookError error;
  const std::unique_ptr<Workbook> book = Workbook::Open(std::move(bytes), error);
  if (!book) {
    return Refused(error);
  }
  std::cout << (book->Kind() == WorkbookKind::kXlsx ? "xlsx" : "ods") << '\n';
  for (std::size_t sheet = 0; sheet < book->SheetNames().size(); ++sheet) {
    const std::string name = Shown(book->SheetNames()[sheet]);
    std::cout << "sheet " << name << '\n';
    // Cells are printed as their rows arrive, so when a sheet fails midway its earlier cells are
    // already out and the refusal's line follows them.
    error = book->ReadSheet(sheet, [&name](const SheetRow& row) {
      for (const SheetCell& cell : row.cells) {
        std::cout << name << '!' << CellReference(row.number, cell.column) << ' '
                  << CellTypeName(cell.value.type) << ' ' << Shown(cell.value.text) << '\n';
      }
      return true;
    });
    if (error.Failed()) {
      return Refused(error);
    }
  }
  return 0;
}

// A sheet with every kind of cell, the edges of text among them.
SheetToWrite SampleSheet() {
  using std::chrono::year;
  SheetToWrite sheet{"Herd",
                     {{"Animal ID", 14, ColumnKind::kIdentifier},
                      {"Breed", 12, ColumnKind::kText},
                      {"Bought date", 11, ColumnKind::kDate},
                      {"Cost", 10, ColumnKind::kAmount},
                      {"Weight in", 9, ColumnKind::kWhole}},
                     {}};
  sheet.rows.push_back({CellToWrite::Text("000000000001"), CellToWrite::Text("Angus"),
                        CellToWrite::Date(year(2024) / 2 / 29), CellToWrite::Amount(3.85),
                        CellToWrite::Whole(300)});
  // Leading, doubled and trailing spaces are lost unless the writer marks them as significant, and
  // 1 January 1900 is the first day of the usual .xlsx date count.
  sheet.rows.push_back({CellToWrite::Text("372000000000"), CellToWrite::Text("  two  spaces "),
                        CellToWrite::Date(year(1900) / 1 / 1), CellToWrite::Amount(-1234.5),
                        CellToWrite::Whole(0)});
  // 0.1 + 0.2 is 0.30000000000000004 as a double, which shows how amounts are rounded or spelled.
  // The date column gets plain text here.
  sheet.rows.push_back({CellToWrite::Text("000000000003"), CellToWrite::Text("line\nbreak\ttab"),
                        CellToWrite::Text("unfilled"), CellToWrite::Amount(0.1 + 0.2),
                        CellToWrite::Empty(), CellToWrite::Empty()});
  // The second cell holds a control byte, a lone E9 that is not valid UTF-8, text that looks like
  // an .xlsx character escape, and markup characters. 1e15 is beyond 32 bits but still exact in a
  // double, and shows whether a whole number is written without an exponent.
  sheet.rows.push_back({CellToWrite::Text("000000000004"),
                        CellToWrite::Text(std::string("bell\x07 latin\xE9 _x0041_ <&>\"'", 24)),
                        CellToWrite::Date(year(2099) / 12 / 31), CellToWrite::Empty(),
                        CellToWrite::Whole(1e15)});
  // A row may stop before the last column; this one has two- and four-byte UTF-8 characters.
  sheet.rows.push_back({CellToWrite::Text("000000000005"),
                        CellToWrite::Text("S\xC3\xA9\xC3\xA1n \xF0\x9F\x90\x84")});
  return sheet;
}

// A kind other than "ods" is written as .xlsx, so main checks the word before calling.
int Write(std::string_view kind, const char* path) {
  const WrittenWorkbook written =
      WriteWorkbook(SampleSheet(), kind == "ods" ? WorkbookKind::kOds : WorkbookKind::kXlsx);
  // Binary mode matters on Windows, where text mode would turn each 0A byte of the zip into 0D 0A.
  std::ofstream file(path, std::ios::binary);
  file.write(written.bytes.data(), static_cast<std::streamsize>(written.bytes.size()));
  // Closing before the check flushes the buffer, so one test covers a failed open, write or flush;
  // left to the destructor, a failed flush would go unnoticed.
  file.close();
  if (!file) {
    std::cerr << "cannot write " << path << '\n';
    return 2;
  }
  // Printed only once the file is complete, so a failed write leaves standard output empty.
  for (const ChangedCell& cell : written.changed) {
    std::cout << "changed " << CellReference(cell.row, cell.column) << '\n';
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The program's name is left out, so arguments[1] is argv[2]. The paths are passed on from argv
  // because the file streams need zero-terminated strings, which a string_view does not promise.
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  if (arguments.size() == 2 && arguments[0] == "dump") {
    return Dump(argv[2]);
  }
  if (arguments.size() == 3 && arguments[0] == "write" &&
      (arguments[1] == "xlsx" || arguments[1] == "ods")) {
    return Write(arguments[1], argv[3]);
  }
  std::cerr << "usage: workbook_tool dump FILE | write xlsx|ods OUT\n";
  return 2;
}
