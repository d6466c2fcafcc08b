/*
 * Turns the rows of a list into dated weights of herd members. A WeighingListReader takes rows
 * through HeadingRow until one is accepted or refused; under an accepted heading StartRow, Cell
 * and EndRow handle a data row, and Finish says what was wanting if no heading came. EndRow reads
 * weight, date and animal from the held cells and asks the WeighingGather who the member is and
 * whether it was on the farm that day. Cells that cannot be read become refusals in the part,
 * while rows with no weight, no known member or a day outside its stay are only counted as left
 * out.
 */
#include "report/weighing_list.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "command/csv_text.h"
#include "command/date_cells.h"
#include "command/herd_columns.h"
#include "command/herd_values.h"
#include "command/import_findings.h"
#include "command/list_rows.h"
#include "records/herd_dates.h"
#include "records/herd_rules.h"
#include "report/weighing_heading.h"
#include "text/characters.h"
#include "text/safe_text.h"
#include "workbook/cell_value.h"

namespace {

namespace chrono = std::chrono;

// How many weighings left out of each kind a notice names.
constexpr std::size_t kLeftOutNamed = 3;
// The lengths of an electronic ID: a country code of three or four digits before the ID.
constexpr std::size_t kShortElectronicId = 15;
constexpr std::size_t kLongElectronicId = 16;

constexpr std::string_view kNumberReason = "must be a number such as 412.5";
constexpr std::string_view kNumberOrCommaReason = "must be a number such as 412.5 or 412,5";

// Nothing when CalendarDay finds no day: a member's stay is then open on that side, and a date
// cell is refused.
std::optional<chrono::sys_days> DayOf(std::string_view herdDate) {
  const std::optional<chrono::year_month_day> day = CalendarDay(herdDate);
  return day ? std::optional<chrono::sys_days>(*day) : std::nullopt;
}

// The ID cell without the spaces and dashes a tag prints between groups of digits.
std::string Compact(std::string_view cell) {
  std::string digits;
  for (const char c : cell) {
    if (c != ' ' && c != '-') {
      digits += c;
    }
  }
  return digits;
}

// A time of day as a scale writes it after the date: h:mm or hh:mm, perhaps with :ss.
bool IsTimeOfDay(std::string_view text) {
  // Takes the digits off the front only if all `count` are there, and otherwise leaves the text as
  // it was, so that a shorter count can be tried next.
  const auto digits = [&text](std::size_t count) {
    const bool read =
        text.size() >= count && std::all_of(text.begin(), text.begin() + count, IsDigit);
    text.remove_prefix(read ? count : 0);
    return read;
  };
  const auto colon = [&text] {
    const bool read = text.starts_with(':');
    text.remove_prefix(read ? 1 : 0);
    return read;
  };
  // Two digits are tried first: taking one from "08:31" would leave "8:31", where a colon is due.
  if (!digits(2) && !digits(1)) {
    return false;
  }
  if (!colon() || !digits(2)) {
    return false;
  }
  return text.empty() || (colon() && digits(2) && text.empty());
}

// The date of a cell that gives the moment of a weighing ("05/04/2024 08:31",
// "2024-04-05T08:31:00"); any other cell as it is.
std::string_view WithoutTimeOfDay(std::string_view cell) {
  const std::size_t at = cell.find_last_of(" T");
  // What follows the last space or T must be a time, so "5 April 2024" stays whole: "2024" has no
  // colon after its first two digits.
  if (at == std::string_view::npos || at == 0 || !IsTimeOfDay(cell.substr(at + 1))) {
    return cell;
  }
  cell = cell.substr(0, at);
  while (cell.ends_with(' ')) {
    cell.remove_suffix(1);
  }
  return cell;
}

}  // namespace

WeighingGather::WeighingGather(MemberView members) {
  stays_.reserve(members.size());
  for (const FarmAnimal& member : members) {
    // The member's number is the place its stay is about to take, so this line has to come before
    // the push_back; byMember is indexed by the same number.
    members_.emplace(member.getAnimalid(), static_cast<std::uint32_t>(stays_.size()));
    stays_.push_back({DayOf(member.getBoughtDate()),
                      IsUnsold(member) ? std::nullopt : DayOf(member.getSellDate())});
  }
}

std::optional<std::uint32_t> WeighingGather::MemberOf(std::string_view idCell) const {
  std::string digits = Compact(idCell);
  // No member here is not a fault: EndRow counts such a weighing as left out.
  if (digits.empty() || !std::ranges::all_of(digits, IsDigit)) {
    return std::nullopt;
  }
  if (digits.size() == kShortElectronicId || digits.size() == kLongElectronicId) {
    // Keeps the last kAnimalIdLength digits, so that the animal is found whether its country code
    // has three digits or four.
    digits.erase(0, digits.size() - kAnimalIdLength);
  } else if (digits.size() < kAnimalIdLength) {
    digits = *RestoreDroppedZeros(digits);
  }
  const auto found = members_.find(digits);
  return found == members_.end() ? std::nullopt : std::optional(found->second);
}

bool WeighingGather::OnFarmThen(std::uint32_t member, chrono::sys_days day) const {
  const Stay& stay = stays_.at(member);
  // Both end days count as on the farm: bought on the 5th and sold on the 9th, a member may be
  // weighed on either, but not on the 4th or 10th. A day not known sets no limit.
  return (!stay.bought || day >= *stay.bought) && (!stay.sold || day <= *stay.sold);
}

void WeighingGather::Leave(LeftOut why, std::string named) {
  Kind& kind = leftOut_.at(static_cast<std::size_t>(why));
  ++kind.count;
  // The count always rises, but only the first few different names are kept, so that the line
  // printed stays short.
  if (kind.named.size() < kLeftOutNamed &&
      std::ranges::find(kind.named, named) == kind.named.end()) {
    kind.named.push_back(std::move(named));
  }
}

std::size_t WeighingGather::LeftOutCount() const {
  std::size_t count = 0;
  for (const Kind& kind : leftOut_) {
    count += kind.count;
  }
  return count;
}

std::string WeighingGather::LeftOutText() const {
  // Indexed by LeftOut, so these texts have to stand in the order of its values.
  constexpr std::array<std::string_view, 3> kWhy = {
      "of animals not in the herd", "dated before the animal was bought or after it was sold",
      "without a weight"};
  std::string text;
  for (std::size_t at = 0; at < leftOut_.size(); ++at) {
    const Kind& kind = leftOut_.at(at);
    if (kind.count == 0) {
      continue;
    }
    text.append(text.empty() ? "" : "; ")
        .append(std::to_string(kind.count) + " " + std::string(kWhy.at(at)) + " (");
    for (std::size_t name = 0; name < kind.named.size(); ++name) {
      text.append(name == 0 ? "" : ", ").append(kind.named[name]);
    }
    // The dots mean that more were counted than named: two weighings of one unknown ID read "2 of
    // animals not in the herd (ID 7, ...)".
    text.append(kind.count > kind.named.size() ? ", ...)" : ")");
  }
  return text;
}

void WeighingListReader::HeadingRow(WeighingHeadingReading reading) {
  if (reading.heading.columns.empty()) {
    return;  // a blank row
  }
  const int row = reading.heading.row;
  if (firstFilled_ == 0) {
    firstFilled_ = row;
  }
  if (!reading.complete) {
    if (reading.named > closest_) {
      closest_ = reading.named;
      closestHeading_ = std::move(reading.heading);
    }
    return;
  }
  // A complete heading with faults ends the search; otherwise the rows under it would be tried as
  // headings.
  if (!reading.refusals.empty()) {
    for (const ImportFinding& finding : reading.refusals.Kept()) {
      part_.refusals.Add(finding);
    }
    refused_ = true;
    return;
  }
  found_ = true;
  part_.heading = std::move(reading.heading);
  if (firstFilled_ < row) {
    part_.notices.AddAboutFile(SkippedRowsNotice(part_.places, firstFilled_, row));
  }
  if (!reading.ignored.empty()) {
    part_.notices.AddAboutFile(
        {row, kAfterTheCells, "", "", "not weighing columns, so not read: " + reading.ignored});
  }
}

void WeighingListReader::StartRow(int row) {
  row_ = row;
  anyValue_ = false;
  // Without this a column missing from a short row would show the value of the row before.
  cells_.fill({});
}

void WeighingListReader::Cell(std::size_t place, std::string_view text, const CellValue* typed) {
  const std::vector<std::uint8_t>& columns = part_.heading.columns;
  if (place >= columns.size() || columns[place] == WeighingHeading::kOther) {
    return;
  }
  // An empty text cell counts as absent, but a typed one of another kind is kept even without
  // text: its number or date lies in `typed`, and an error in it has to be refused.
  if (text.empty() && (typed == nullptr || typed->type == CellType::kText)) {
    return;
  }
  anyValue_ = true;
  // `typed` is kept as a pointer, so EndRow has to run while the caller's row still exists.
  cells_.at(columns[place]) = {text, typed};
}

void WeighingListReader::RefuseRow(int row, std::string text) {
  part_.refusals.Add({row, -1, "", "", std::move(text)});
}

void WeighingListReader::EndRow() {
  if (!anyValue_) {
    return;  // a blank row, or one of other columns alone
  }
  // A row without a weight is left out before its date and ID are looked at, so faults in those go
  // unmentioned; it does not count towards the limit either.
  const Held& weight = CellOf(WeighingColumn::kWeight);
  if (weight.text.empty() && weight.typed == nullptr) {
    gather_.Leave(WeighingGather::LeftOut::kNoWeight, Place());
    return;
  }
  if (!gather_.CountWeighing()) {
    return;
  }
  const std::optional<double> kg = Kilograms();
  const std::optional<chrono::sys_days> day = Day();
  std::optional<std::uint32_t> member;
  // Weight and date are read above and Member stands first in the condition, so that one pass
  // reports the faults of all three; with the tests swapped, a bad weight would keep Member from
  // running.
  if (!Member(member) || !kg || !day) {
    return;
  }
  if (!member) {
    const Held& visual = CellOf(WeighingColumn::kVisualId);
    const Held& electronic = CellOf(WeighingColumn::kElectronicId);
    const std::string_view id = visual.text.empty() ? electronic.text : visual.text;
    gather_.Leave(WeighingGather::LeftOut::kNotInHerd,
                  id.empty() ? Place() : "ID " + ShownValue(id));
    return;
  }
  if (!gather_.OnFarmThen(*member, *day)) {
    gather_.Leave(WeighingGather::LeftOut::kOutsideStay, Place());
    return;
  }
  gather_.Add({*member, *day, *kg, partIndex_, row_});
}

void WeighingListReader::Finish() {
  if (found_ || refused_) {
    return;
  }
  const std::string subject =
      part_.places.InWorkbook() ? "sheet \"" + part_.places.Sheet() + "\" " : std::string();
  if (firstFilled_ == 0) {
    part_.refusals.Add({0, -1, "", "", subject + "is empty; a header row must name the columns"});
    return;
  }
  if (closest_ == 0) {
    part_.refusals.Add({0, -1, "", "",
                        subject + "has no header row naming " + MissingHeadings({}) +
                            "; is it a file of weighings?"});
    return;
  }
  part_.refusals.Add({0, -1, "", "",
                      subject + "has no header row naming the animal, the date and the weight; " +
                          "the closest, row " + std::to_string(closestHeading_.row) +
                          ", does not name " + MissingHeadings(closestHeading_)});
}

// The false is there to be passed on, as Member does; it says nothing about the finding.
bool WeighingListReader::Refuse(WeighingColumn column, std::string_view why) {
  const auto index = static_cast<std::size_t>(column);
  const int place = static_cast<int>(part_.heading.places.at(index));
  if (part_.refusals.CountIfNotKept(row_, place)) {
    return false;
  }
  const std::string_view text = CellOf(column).text;
  part_.refusals.Add({row_, place, part_.heading.names.at(index), ShownValue(text),
                      std::string(why), NamedCharacters(text, part_.encoding)});
  return false;
}

std::string WeighingListReader::Place() const {
  return part_.file + ": " + SafeText(part_.places.Of({row_, -1, "", "", ""}));
}

std::optional<double> WeighingListReader::Kilograms() {
  const Held& cell = CellOf(WeighingColumn::kWeight);
  // Has to outlive the reason from WhyNoValue, which may be a view into it.
  std::string shown;
  std::optional<double> number;
  if (cell.typed != nullptr && cell.typed->type == CellType::kNumber) {
    number = cell.typed->number;
  } else if (cell.typed != nullptr && cell.typed->type != CellType::kText) {
    const std::optional<std::string_view> why = WhyNoValue(*cell.typed, shown);
    Refuse(WeighingColumn::kWeight, why.value_or(kNumberReason));
    return std::nullopt;
  } else {
    number = WeightNumber(cell.text);
  }
  if (!number) {
    return std::nullopt;
  }
  const bool pounds = part_.heading.unit == WeightUnit::kPounds;
  const double kg = pounds ? *number * kKilogramsPerPound : *number;
  if (*number <= 0.0) {
    Refuse(WeighingColumn::kWeight, "must be above 0");
    return std::nullopt;
  }
  // The limit is in kilograms, so it is tested on the converted weight: 1000 lb is judged as
  // 453.59237 kg.
  if (kg > kHeaviestKg) {
    Refuse(WeighingColumn::kWeight,
           (pounds ? "is " + PlainDecimal(kg) + " kg, over " : std::string("is over ")) +
               PlainDecimal(kHeaviestKg) + " kg, more than any animal weighs");
    return std::nullopt;
  }
  return kg;
}

std::optional<double> WeighingListReader::WeightNumber(std::string_view text) {
  const bool comma = part_.heading.DecimalComma();
  const std::string_view numberReason = comma ? kNumberOrCommaReason : kNumberReason;
  if (text.size() > kLongestNumberCell) {
    Refuse(WeighingColumn::kWeight, numberReason);
    return std::nullopt;
  }
  const UnitCell cell = DropUnit(text, Quantity::kWeight);
  const bool pounds = part_.heading.unit == WeightUnit::kPounds;
  switch (cell.problem) {
    case UnitCell::Problem::kNone:
      // A unit that contradicts the heading is refused, not converted: "412 kg" under pounds fails
      // here and "412 lb" under kilograms below, while "412 lb" under pounds passes.
      if (pounds && !cell.unit.empty()) {
        Refuse(WeighingColumn::kWeight,
               "is in kilograms, but its column's heading says pounds; convert it or the column");
        return std::nullopt;
      }
      break;
    case UnitCell::Problem::kNotKilograms:
      if (!pounds) {
        Refuse(WeighingColumn::kWeight,
               "is in pounds, but its column is in kilograms; head the column \"Weight (lb)\" "
               "for a column of pounds");
        return std::nullopt;
      }
      break;
    case UnitCell::Problem::kNotEuros:
    case UnitCell::Problem::kWrongUnit: Refuse(WeighingColumn::kWeight, numberReason); return {};
  }
  if (const std::optional<double> number = ParseDecimal(cell.number, comma)) {
    return number;
  }
  if (const std::optional<std::string> plain =
          WithoutThousandsSeparators(cell.number, comma, false)) {
    Refuse(WeighingColumn::kWeight, "must be written without thousands separators, as " + *plain);
  } else {
    Refuse(WeighingColumn::kWeight, numberReason);
  }
  return std::nullopt;
}

std::optional<chrono::sys_days> WeighingListReader::Day() {
  const Held& cell = CellOf(WeighingColumn::kDate);
  if (cell.typed == nullptr || cell.typed->type == CellType::kText) {
    return DayOfText(cell.text);
  }
  std::string shown;
  if (const std::optional<std::string_view> why = WhyNoValue(*cell.typed, shown)) {
    Refuse(WeighingColumn::kDate, *why);
    return std::nullopt;
  }
  if (cell.typed->type != CellType::kDate) {
    Refuse(WeighingColumn::kDate, kNotADateReason);
    return std::nullopt;
  }
  // A typed date does not go through ReadDateCell, which finds years out of range in text, so the
  // range is tested here.
  const int year = static_cast<int>(cell.typed->date.year());
  if (year < kCentury || year > kLastYear) {
    Refuse(WeighingColumn::kDate, YearOutOfRangeReason());
    return std::nullopt;
  }
  return chrono::sys_days(cell.typed->date);
}

std::optional<chrono::sys_days> WeighingListReader::DayOfText(std::string_view text) {
  if (text.empty()) {
    Refuse(WeighingColumn::kDate, "is empty; every weighing needs its date");
    return std::nullopt;
  }
  const DateCell date = ReadDateCell(WithoutTimeOfDay(text));
  switch (date.verdict) {
    case DateVerdict::kAsIs:
    case DateVerdict::kConverted:
      if (const std::optional<chrono::sys_days> day = DayOf(date.date)) {
        return day;
      }
      Refuse(WeighingColumn::kDate, "is not a day of the calendar");
      return std::nullopt;
    case DateVerdict::kMonthFirst:
      // Said once for the whole list, not for each row; later dates of this kind still yield no
      // day, and the one refusal is enough to stop the report.
      if (!monthFirst_) {
        monthFirst_ = true;
        Refuse(WeighingColumn::kDate, MonthFirstReason(date.notAMonth));
      }
      return std::nullopt;
    case DateVerdict::kYearOutOfRange: Refuse(WeighingColumn::kDate, YearOutOfRangeReason()); break;
    case DateVerdict::kNotADate: Refuse(WeighingColumn::kDate, kNotADateReason); break;
  }
  return std::nullopt;
}

// False only when a cell is refused; a row whose animal is not in the herd gives true and no
// member.
bool WeighingListReader::Member(std::optional<std::uint32_t>& member) {
  std::array<std::optional<std::uint32_t>, 2> found;
  for (const WeighingColumn column : {WeighingColumn::kVisualId, WeighingColumn::kElectronicId}) {
    const Held& cell = CellOf(column);
    std::string shown;
    const std::optional<std::string_view> why =
        cell.typed == nullptr ? std::nullopt : WhyNoValue(*cell.typed, shown);
    if (why) {
      return Refuse(column, *why);
    }
    // `found` is indexed by the column, which works because the two IDs are the first two values
    // of WeighingColumn. A column the file lacks has an empty cell and so finds no member.
    found.at(static_cast<std::size_t>(column)) = gather_.MemberOf(cell.text);
  }
  const auto& [visual, electronic] = found;
  if (visual && electronic && *visual != *electronic) {
    return Refuse(WeighingColumn::kElectronicId,
                  "is the ID of another animal than " +
                      part_.heading.names.at(static_cast<std::size_t>(WeighingColumn::kVisualId)) +
                      " \"" + ShownValue(CellOf(WeighingColumn::kVisualId).text) +
                      "\" in the same row; correct whichever is wrong");
  }
  // If both were found they are equal by now; otherwise the one that was found counts, if any.
  member = visual ? visual : electronic;
  return true;
}
