#include "exchange/import_report.h"

#include <cstddef>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t kScreenful = 20;
constexpr std::size_t kLongestShownValue = 40;

// A value as it can be shown safely on a terminal: control characters as '?', a long one cut.
std::string Shown(std::string_view value) {
  std::string shown;
  for (const char c : value.substr(0, kLongestShownValue)) {
    const auto byte = static_cast<unsigned char>(c);
    shown += byte < 0x20U || byte == 0x7fU ? '?' : c;
  }
  if (value.size() > kLongestShownValue) {
    shown += "...";
  }
  return shown;
}

void WriteFinding(std::ostream& err, std::string_view file, const ImportFinding& finding) {
  err << file << ": ";
  if (finding.row > 0) {
    err << "row " << finding.row;
    if (!finding.column.empty()) {
      err << ", " << finding.column << " \"" << Shown(finding.value) << '"';
    }
    err << ": ";
  }
  err << finding.text << '\n';
}

}  // namespace

void ReportFindings(std::ostream& err, std::string_view file,
                    std::span<const ImportFinding> findings) {
  for (const ImportFinding& finding : findings.first(std::min(findings.size(), kScreenful))) {
    WriteFinding(err, file, finding);
  }
  if (findings.size() > kScreenful) {
    err << file << ": " << findings.size() - kScreenful << " more not shown\n";
  }
}
