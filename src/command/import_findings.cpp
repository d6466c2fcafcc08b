/*
 * Collects what an import finds in bounded memory and turns it into lines to show. FindingList
 * keeps the earliest findings by place and counts the rest; NoticeList holds three such lists plus
 * a group per column and kind of reading, and Lines chooses between single readings and group
 * lines. When a CountIfNotKept call returns true the finding is already counted, so it must not be
 * added as well.
 */
#include "command/import_findings.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/safe_text.h"
#include "text/utf8.h"
#include "workbook/cell_reference.h"

namespace {

constexpr std::size_t kLongestShownValue = 40;

// Many readings of a kind, as a grouped line counts them.
std::string_view ManyRead(Reading reading) {
  switch (reading) {
    case Reading::kZerosRestored: return "IDs read with their leading zeros restored";
    case Reading::kDayFirst: return "dates read day first";
    case Reading::kYearFirst: return "dates read year first";
    case Reading::kMonthName: return "dates read with the month's name";
    case Reading::kWithoutAccents: return "names read without accents";
    case Reading::kSexWord: return "words read as m or f";
    case Reading::kUnitDropped: return "numbers read without their unit";
    case Reading::kReadAsEmpty: return "dashes or n/a read as empty";
  }
  return {};
}

std::pair<int, int> PlaceOf(const ImportFinding& finding) {
  return {finding.row, finding.order};
}

}  // namespace

std::string FilePlaces::Of(const ImportFinding& finding) const {
  if (finding.row <= 0) {
    return {};
  }
  if (!finding.column.empty() && finding.order >= 0) {
    return Cell(finding.row, finding.order);
  }
  return workbook_ ? SheetInReference(sheet_) + ", row " + std::to_string(finding.row)
                   : "row " + std::to_string(finding.row);
}

std::string FilePlaces::Cell(int row, int column) const {
  if (!workbook_) {
    return "row " + std::to_string(row);
  }
  // Rows count from 1 and columns from 0, so row 7 with column 3 is D7.
  return SheetInReference(sheet_) + "!" +
         CellReference(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(column));
}

std::string FilePlaces::Column(std::size_t place) const {
  return "column " +
         (workbook_ ? ColumnLetters(static_cast<std::uint32_t>(place)) : std::to_string(place + 1));
}

std::string FilePlaces::HeaderCell(int row, std::size_t place) const {
  return "header cell " + (workbook_ ? CellReference(static_cast<std::uint32_t>(row),
                                                     static_cast<std::uint32_t>(place))
                                     : std::to_string(place + 1));
}

void FindingList::Add(ImportFinding finding) {
  ++count_;
  // The upper bound lies behind findings at an equal place, which keeps those in the order they
  // were added.
  const auto at = std::ranges::upper_bound(kept_, PlaceOf(finding), {}, PlaceOf);
  if (at == kept_.end() && kept_.size() >= kShownFindings) {
    return;
  }
  kept_.insert(at, std::move(finding));
  if (kept_.size() > kShownFindings) {
    kept_.pop_back();
  }
}

bool FindingList::CountIfNotKept(int row, int order) {
  // An equal place counts as not kept, since Add would put it behind the last one. With 20 kept
  // and the last at (25, 3), another (25, 3) is counted here, while (25, 2) returns false
  // uncounted and has to go through Add.
  if (kept_.size() < kShownFindings || std::pair(row, order) < PlaceOf(kept_.back())) {
    return false;
  }
  ++count_;
  return true;
}

void NoticeList::AddReading(const ImportFinding& finding, Reading reading, std::string keptAs) {
  readings_.Add(finding);
  if (Group* group = FindGroup(finding.order, reading)) {
    ++group->count;
    return;
  }
  groups_.push_back({reading, 1, finding, std::move(keptAs)});
}

bool NoticeList::CountReadingIfNotKept(int row, int order, Reading reading) {
  Group* group = FindGroup(order, reading);
  // The group is looked up first because CountIfNotKept changes the count: a reading without a
  // group must reach AddReading uncounted, to become the group's example.
  if (group == nullptr || !readings_.CountIfNotKept(row, order)) {
    return false;
  }
  ++group->count;
  return true;
}

NoticeList::Group* NoticeList::FindGroup(int order, Reading reading) {
  const auto found = std::ranges::find_if(groups_, [order, reading](const Group& group) {
    return group.first.order == order && group.reading == reading;
  });
  return found == groups_.end() ? nullptr : &*found;
}

ImportFinding NoticeList::GroupLine(const Group& group, const FilePlaces& places) {
  if (group.count == 1) {
    return group.first;
  }
  const ImportFinding& first = group.first;
  std::string text = first.column + ": " + std::to_string(group.count) + " " +
                     std::string(ManyRead(group.reading)) + ", such as " +
                     places.Cell(first.row, first.order) + " " + first.value;
  if (!group.keptAs.empty()) {
    text += " as " + group.keptAs;
  }
  // Row 0 keeps the report from putting a place in front, as the text already names one.
  return {0, -1, "", "", std::move(text)};
}

NoticeList::Shown NoticeList::Lines(const FilePlaces& places) const {
  Shown shown;
  const auto take = [&shown](std::span<const ImportFinding> findings) {
    shown.lines.insert(shown.lines.end(), findings.begin(), findings.end());
  };
  take(file_.Kept());
  take(warnings_.Kept());
  std::size_t listed = shown.lines.size();
  // The size includes findings counted but not kept, so at 20 or fewer no list has dropped
  // anything and every notice gets its own line.
  if (size() <= kShownLines) {
    take(readings_.Kept());
    listed = shown.lines.size();
  } else {
    std::vector<const Group*> groups;
    for (const Group& group : groups_) {
      groups.push_back(&group);
    }
    std::ranges::sort(groups, {}, [](const Group* group) { return PlaceOf(group->first); });
    for (const Group* group : groups) {
      if (shown.lines.size() < kShownLines) {
        shown.lines.push_back(GroupLine(*group, places));
        listed += group->count;
      }
    }
  }
  // Only file notices and warnings can overrun, and then no group line was added, so each line cut
  // is one notice. With 2 file notices, 25 warnings and 5 readings, 22 lines are cut to 20, listed
  // drops to 20 and left is 32 - 20 = 12.
  if (shown.lines.size() > kShownLines) {
    listed -= shown.lines.size() - kShownLines;
    shown.lines.resize(kShownLines);
  }
  shown.left = size() - listed;
  return shown;
}

std::string ShownValue(std::string_view value) {
  if (value.size() <= kLongestShownValue) {
    return SafeText(value);
  }
  return SafeText(WholeCharactersWithin(value, kLongestShownValue)) + "...";
}
