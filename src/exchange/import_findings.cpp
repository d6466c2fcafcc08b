#include "exchange/import_findings.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "text/safe_text.h"

namespace {

constexpr std::size_t kLongestShownValue = 40;

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U;
}

}  // namespace

void FindingList::Add(ImportFinding finding) {
  ++count_;
  const auto place = [](const ImportFinding& f) { return std::pair(f.row, f.order); };
  const auto at = std::ranges::upper_bound(kept_, place(finding), {}, place);
  if (at == kept_.end() && kept_.size() >= kShownFindings) {
    return;
  }
  kept_.insert(at, std::move(finding));
  if (kept_.size() > kShownFindings) {
    kept_.pop_back();
  }
}

bool FindingList::CountIfNotKept(int row, int order) {
  if (kept_.size() < kShownFindings ||
      std::pair(row, order) < std::pair(kept_.back().row, kept_.back().order)) {
    return false;
  }
  ++count_;
  return true;
}

std::string ShownValue(std::string_view value) {
  if (value.size() <= kLongestShownValue) {
    return SafeText(value);
  }
  std::size_t cut = kLongestShownValue;
  while (cut > 0 && IsContinuationByte(value[cut])) {
    --cut;  // never through a character
  }
  return SafeText(value.substr(0, cut)) + "...";
}
