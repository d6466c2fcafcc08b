/*
 * Keeps the earliest findings in sorted order and counts the rest, and shortens cell values for
 * messages.
 */
#include "exchange/import_findings.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "text/safe_text.h"
#include "text/utf8.h"

namespace {

constexpr std::size_t kLongestShownValue = 40;

}  // namespace

void FindingList::Add(ImportFinding finding) {
  ++count_;
  const auto place = [](const ImportFinding& f) { return std::pair(f.row, f.order); };
  // The upper bound lies after equal places, so findings of one place stay in the order added.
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
  // Mirrors Add: a finding at the last kept place would go after it, so it too is only counted.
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
  return SafeText(WholeCharactersWithin(value, kLongestShownValue)) + "...";
}
