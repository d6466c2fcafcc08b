/*
 * Prints the kept findings one per line, then how many more were counted. File name, value and
 * text each pass through SafeText before they reach the stream.
 */
#include "exchange/import_report.h"

#include <ostream>
#include <string>
#include <string_view>

#include "text/safe_text.h"

namespace {

void WriteFinding(std::ostream& err, const std::string& file, const ImportFinding& finding) {
  err << file << ": ";
  // Row 0 stands for the whole file, so its line goes straight from file name to text.
  if (finding.row > 0) {
    err << "row " << finding.row;
    if (!finding.column.empty()) {
      err << ", " << finding.column << " \"" << SafeText(finding.value) << '"';
    }
    err << ": ";
  }
  err << SafeText(finding.text) << '\n';
}

}  // namespace

void ReportFindings(std::ostream& err, std::string_view file, const FindingList& findings) {
  const std::string shownFile = SafeText(file);
  for (const ImportFinding& finding : findings.Kept()) {
    WriteFinding(err, shownFile, finding);
  }
  if (findings.size() > findings.Kept().size()) {
    err << shownFile << ": " << findings.size() - findings.Kept().size() << " more not shown\n";
  }
}
