/*
 * Writes findings to a stream, one line each, followed by a count of those left out. Both public
 * functions end in WriteFindings, which makes the file name fit to show once and hands it to
 * WriteFinding for every line.
 */
#include "command/import_report.h"

#include <cstddef>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "text/safe_text.h"

namespace {

void WriteFinding(std::ostream& err, const std::string& file, const FilePlaces& places,
                  const ImportFinding& finding) {
  err << file << ": ";
  if (finding.row > 0) {
    err << SafeText(places.Of(finding));
    if (!finding.column.empty()) {
      err << ", " << finding.column << " \"" << SafeText(finding.value) << '"';
      if (!finding.characters.empty()) {
        err << " (" << finding.characters << ')';
      }
    }
    err << ": ";
  }
  err << SafeText(finding.text) << '\n';
}

void WriteFindings(std::ostream& err, std::string_view file, const FilePlaces& places,
                   std::span<const ImportFinding> findings, std::size_t left) {
  const std::string shownFile = SafeText(file);
  for (const ImportFinding& finding : findings) {
    WriteFinding(err, shownFile, places, finding);
  }
  if (left > 0) {
    err << shownFile << ": " << left << " more not shown\n";
  }
}

}  // namespace

void ReportFindings(std::ostream& err, std::string_view file, const FilePlaces& places,
                    const FindingList& findings) {
  WriteFindings(err, file, places, findings.Kept(), findings.size() - findings.Kept().size());
}

void ReportNotices(std::ostream& err, std::string_view file, const FilePlaces& places,
                   const NoticeList& notices) {
  const NoticeList::Shown shown = notices.Lines(places);
  // The number left out comes from Lines and can't be worked out from the lines here, because one
  // group line may stand for many notices. The places serve twice: inside group lines and in front
  // of the others.
  WriteFindings(err, file, places, shown.lines, shown.left);
}
