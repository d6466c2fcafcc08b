/*
 * Turns a reading error into words for a message. ProblemText gives the fixed phrase for a
 * problem, and DescribeError adds the detail to it. The phrases have no subject and no full stop,
 * since the file's name goes before them.
 */
#include "workbook/workbook_problem.h"

#include <string>
#include <string_view>

std::string_view ProblemText(WorkbookProblem problem) {
  // No default here, so a compiler can warn when a new problem has no words; the last return
  // serves values outside the enum. The phrases are literals, so the returned view never dangles.
  switch (problem) {
    case WorkbookProblem::kNone: return "was read";
    case WorkbookProblem::kNotWorkbook: return "is not an .xlsx or .ods workbook";
    case WorkbookProblem::kXls:
      return "is an Excel 97-2003 workbook (.xls), which is not read: save it as .xlsx";
    case WorkbookProblem::kEncrypted:
      return "is protected by a password: save a copy without the password";
    case WorkbookProblem::kDamagedZip: return "is cut short or damaged";
    case WorkbookProblem::kUnsupportedZip: return "is a zip file of a form workbooks do not use";
    case WorkbookProblem::kTooManyEntries: return "holds more parts than a workbook has";
    case WorkbookProblem::kBomb: return "would unpack to more than a workbook holds (a zip bomb?)";
    case WorkbookProblem::kDamagedXml: return "holds damaged XML";
    case WorkbookProblem::kDocumentType:
      return "holds XML with a document type declaration, which is not read";
    case WorkbookProblem::kTooDeep: return "holds XML nested deeper than a workbook's";
    case WorkbookProblem::kTooLong: return "holds a name or text longer than a workbook's";
    case WorkbookProblem::kTooManyRepeats: return "repeats cells of data millions of times";
    case WorkbookProblem::kTooManyStrings: return "holds more text than is read";
    case WorkbookProblem::kDamagedWorkbook: return "is a damaged workbook";
    case WorkbookProblem::kNoSuchSheet: return "has no such sheet";
  }
  return "cannot be read";
}

std::string DescribeError(const WorkbookError& error) {
  std::string text(ProblemText(error.problem));
  // Asking for sheet 3 where there are two gives "has no such sheet (sheet 3)".
  if (!error.detail.empty()) {
    text += " (";
    text += error.detail;
    text += ')';
  }
  return text;
}
