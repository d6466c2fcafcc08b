/*
 * Decides whether a row of cells is the heading of a weighing list, and where its columns are.
 * Cell looks a text up in a table of known names and fills in the column's place and the unit of
 * weight; Finish then trims the row, says whether it is complete and hands the result out. Cells
 * have to come with rising places, and Finish ends the reader's use, because it moves the result
 * away. MissingHeadings words the same table for messages about rows that fall short.
 */
#include "report/weighing_heading.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "command/herd_columns.h"
#include "command/import_findings.h"
#include "text/characters.h"

namespace {

// A heading that names a column, and the unit its name gives a weight.
struct WeighingName {
  std::string_view name;
  WeighingColumn column;
  // None where the name leaves the unit open, as "Weight" does; such a column is in kilograms
  // unless its heading adds a unit.
  std::optional<WeightUnit> unit = std::nullopt;
};

// The names scale software and farmers give the columns.
constexpr std::array kWeighingNames = {
    WeighingName{"Animal ID", WeighingColumn::kVisualId},
    WeighingName{"ID", WeighingColumn::kVisualId},
    WeighingName{"Tag", WeighingColumn::kVisualId},
    WeighingName{"Tag number", WeighingColumn::kVisualId},
    WeighingName{"VID", WeighingColumn::kVisualId},
    WeighingName{"Visual ID", WeighingColumn::kVisualId},
    WeighingName{"EID", WeighingColumn::kElectronicId},
    WeighingName{"Electronic ID", WeighingColumn::kElectronicId},
    WeighingName{"Date", WeighingColumn::kDate},
    WeighingName{"Weigh date", WeighingColumn::kDate},
    WeighingName{"Date weighed", WeighingColumn::kDate},
    WeighingName{"Weight", WeighingColumn::kWeight},
    WeighingName{"Wt", WeighingColumn::kWeight},
    WeighingName{"Live weight", WeighingColumn::kWeight},
    WeighingName{"kg", WeighingColumn::kWeight, WeightUnit::kKilograms},
    WeighingName{"lb", WeighingColumn::kWeight, WeightUnit::kPounds},
    WeighingName{"lbs", WeighingColumn::kWeight, WeightUnit::kPounds},
};

// Kept in the order of kWeighingNames, so that a place found in one is valid in the other.
constexpr std::array<std::string_view, kWeighingNames.size()> kNames = [] {
  std::array<std::string_view, kWeighingNames.size()> names{};
  for (std::size_t place = 0; place < names.size(); ++place) {
    names.at(place) = kWeighingNames.at(place).name;
  }
  return names;
}();

// The unit a heading's unit part gives ("(kg)", "lbs", ", kg"); none for another.
std::optional<WeightUnit> UnitOfHeading(std::string_view unit) {
  // The comma goes first, then the parentheses, then blanks: ", kg" becomes " kg" and then "kg",
  // and "( LBS )" ends as "lbs".
  if (unit.starts_with(',')) {
    unit.remove_prefix(1);
  }
  if (unit.starts_with('(') && unit.ends_with(')')) {
    unit = unit.substr(1, unit.size() - 2);
  }
  while (!unit.empty() && IsBlank(unit.front())) {
    unit.remove_prefix(1);
  }
  while (!unit.empty() && IsBlank(unit.back())) {
    unit.remove_suffix(1);
  }
  const std::string lower = LowerAscii(unit);
  if (lower == "kg" || lower == "kgs" || lower == "kilograms") {
    return WeightUnit::kKilograms;
  }
  if (lower == "lb" || lower == "lbs" || lower == "pounds") {
    return WeightUnit::kPounds;
  }
  return std::nullopt;
}

std::string_view WhatItNames(WeighingColumn column) {
  switch (column) {
    case WeighingColumn::kVisualId: return "the animal's ID";
    case WeighingColumn::kElectronicId: return "the animal's electronic ID";
    case WeighingColumn::kDate: return "the date";
    case WeighingColumn::kWeight: return "the weight";
  }
  return {};
}

}  // namespace

WeighingHeadingReader::WeighingHeadingReader(int row, char separator, const FilePlaces& places)
    : places_(places) {
  reading_.heading.row = row;
  reading_.heading.separator = separator;
}

// Cells at places 0 and 3 give four entries, 1 and 2 being kOther; a place lower than an earlier
// one would cut entries off.
void WeighingHeadingReader::Cell(std::size_t place, std::string_view text) {
  std::vector<std::uint8_t>& columns = reading_.heading.columns;
  columns.resize(place, WeighingHeading::kOther);  // a workbook gives only the cells with a value
  columns.push_back(WeighingHeading::kOther);
  if (text.empty()) {
    return;
  }
  const NamedHeader named = FindHeaderName(text, kNames);
  // Counts unknown names too, so that only a row without any text ends with no columns, the sign
  // of a blank row for HeadingRow.
  named_ = columns.size();
  if (!named.place) {
    ignored_.Add(text);
    return;
  }
  const WeighingName& name = kWeighingNames.at(*named.place);
  WeighingHeading& heading = reading_.heading;
  std::size_t& slot = heading.places.at(static_cast<std::size_t>(name.column));
  // The first column of a kind keeps its place: with "Tag" at 0 and "VID" at 2, the second is
  // refused and stays kOther.
  if (slot != WeighingHeading::kNoPlace) {
    Refuse(place, text,
           "names " + std::string(WhatItNames(name.column)) + ", as " +
               places_.HeaderCell(heading.row, slot) + " does; delete or rename one of them");
    return;
  }
  slot = place;
  columns.back() = static_cast<std::uint8_t>(name.column);
  named_ = columns.size();
  heading.names.at(static_cast<std::size_t>(name.column)) = ShownValue(text);
  ++reading_.named;
  // A unit after another column's name ("Date (dd/mm/yyyy)") says nothing that is read.
  if (name.column == WeighingColumn::kWeight) {
    // "Weight" gives kilograms, "Weight (lb)" pounds, "Weight (stone)" nothing. The test below
    // also refuses a heading that contradicts itself, such as "kg (lb)".
    const std::optional<WeightUnit> given =
        named.unit.empty() ? std::optional(name.unit.value_or(WeightUnit::kKilograms))
                           : UnitOfHeading(named.unit);
    if (!given || (name.unit && name.unit != given)) {
      Refuse(place, text, "has a unit other than kilograms (kg) or pounds (lb)");
    }
    // Kilograms only fills the gap after a refusal; HeadingRow accepts no heading that has one.
    heading.unit = given.value_or(WeightUnit::kKilograms);
  }
}

WeighingHeadingReading WeighingHeadingReader::Finish() {
  reading_.heading.columns.resize(named_);
  const WeighingHeading& heading = reading_.heading;
  // Refusals play no part here: a complete row with a fault is still the heading row, and
  // HeadingRow refuses it instead of searching on.
  reading_.complete =
      (heading.Has(WeighingColumn::kVisualId) || heading.Has(WeighingColumn::kElectronicId)) &&
      heading.Has(WeighingColumn::kDate) && heading.Has(WeighingColumn::kWeight);
  reading_.ignored = ignored_.Text();
  return std::move(reading_);
}

void WeighingHeadingReader::Refuse(std::size_t place, std::string_view text, std::string why) {
  reading_.refusals.Add(
      {reading_.heading.row, static_cast<int>(place), "header", ShownValue(text), std::move(why)});
}

std::string MissingHeadings(const WeighingHeading& heading) {
  std::vector<std::string> missing;
  for (const WeighingColumn column :
       {WeighingColumn::kVisualId, WeighingColumn::kDate, WeighingColumn::kWeight}) {
    // Either ID serves for the animal, so an electronic ID alone is enough and both columns' names
    // are offered as one choice.
    const bool animal = column == WeighingColumn::kVisualId;
    if (heading.Has(column) || (animal && heading.Has(WeighingColumn::kElectronicId))) {
      continue;
    }
    std::string names;
    for (const WeighingName& name : kWeighingNames) {
      if (name.column == column || (animal && name.column == WeighingColumn::kElectronicId)) {
        names.append(names.empty() ? "" : ", ").append(name.name);
      }
    }
    missing.push_back((animal ? std::string("the animal") : std::string(WhatItNames(column))) +
                      " (" + names + ")");
  }
  std::string text;
  for (std::size_t at = 0; at < missing.size(); ++at) {
    // Three parts join as "a, b and c", two as "a and b".
    text.append(at == 0 ? "" : at + 1 == missing.size() ? " and " : ", ").append(missing[at]);
  }
  return text;
}
