#pragma once

#include <string>
#include <string_view>

// Every way reading a workbook can fail, as values the caller sees: the kind of refusal, and
// where it was met.

enum class WorkbookProblem {
  kNone,
  kNotWorkbook,      // neither a zip nor an OLE file, or one that holds no workbook
  kXls,              // an Excel 97-2003 workbook (OLE/CFB)
  kEncrypted,        // a password-protected workbook or an encrypted zip entry
  kDamagedZip,       // a cut or damaged zip
  kUnsupportedZip,   // a zip form workbooks do not use (ZIP64, several disks, other methods)
  kTooManyEntries,   // more zip entries than any workbook holds
  kBomb,             // an entry that would inflate past the caps (a zip bomb)
  kDamagedXml,       // XML that breaks its rules, characters XML forbids included
  kDocumentType,     // XML with a document type declaration (entities could expand)
  kTooDeep,          // XML nested deeper than any workbook needs
  kTooLong,          // a name, attribute value or text longer than any workbook needs
  kTooManyRepeats,   // .ods repeats that would make millions of cells of data
  kTooManyStrings,   // more shared text than any workbook of this size needs
  kDamagedWorkbook,  // a workbook whose parts do not fit together
  kNoSuchSheet,
};

// What went wrong and where: the part of the workbook and the place in it.
struct WorkbookError {
  WorkbookProblem problem = WorkbookProblem::kNone;
  std::string detail;

  [[nodiscard]] bool Failed() const { return problem != WorkbookProblem::kNone; }
};

// Words for the problem, to follow "FILE: " in a message ("is an Excel 97-2003 workbook (.xls)").
std::string_view ProblemText(WorkbookProblem problem);

// The problem's words, then the detail where there is one.
std::string DescribeError(const WorkbookError& error);
