#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "command/import_findings.h"
#include "command/list_rows.h"

// The heading row of a file of weighings, its columns found by their headings as import finds a
// herd list's: the animal (by a visual ID, an electronic ID, or both), the date and the weight.

enum class WeighingColumn : std::uint8_t { kVisualId, kElectronicId, kDate, kWeight };
inline constexpr std::size_t kWeighingColumnCount = 4;

// The unit of the weight column, which its heading gives.
enum class WeightUnit : std::uint8_t { kKilograms, kPounds };

inline constexpr double kKilogramsPerPound = 0.45359237;

// The heading row found: where each column is, and what it says.
struct WeighingHeading {
  static constexpr std::size_t kNoPlace = std::numeric_limits<std::size_t>::max();
  static constexpr std::uint8_t kOther = 0xFF;  // a column that is not read

  int row = 0;
  char separator = ',';
  std::array<std::size_t, kWeighingColumnCount> places{kNoPlace, kNoPlace, kNoPlace, kNoPlace};
  std::array<std::string, kWeighingColumnCount> names;  // the heading cells, as shown
  std::vector<std::uint8_t> columns;  // the column of each place, up to the last one read
  WeightUnit unit = WeightUnit::kKilograms;

  [[nodiscard]] bool Has(WeighingColumn column) const {
    return places.at(static_cast<std::size_t>(column)) != kNoPlace;
  }
  // A decimal comma (412,5) is read where the comma does not separate cells.
  [[nodiscard]] bool DecimalComma() const { return separator != ','; }
};

// One row read as a heading row.
struct WeighingHeadingReading {
  WeighingHeading heading;
  int named = 0;          // how many weighing columns it names
  bool complete = false;  // it names an animal column, the date and the weight
  std::string ignored;    // the names of the other columns, as a notice shows them
  FindingList refusals;   // the heading cells that cannot be read
};

// Reads one row as a heading row, cell by cell, each at its place (counted from 0).
class WeighingHeadingReader {
 public:
  WeighingHeadingReader(int row, char separator, const FilePlaces& places);

  void Cell(std::size_t place, std::string_view text);
  WeighingHeadingReading Finish();

 private:
  void Refuse(std::size_t place, std::string_view text, std::string why);

  WeighingHeadingReading reading_;
  const FilePlaces& places_;
  std::size_t named_ = 0;  // the places up to the last heading cell with a text
  IgnoredNames ignored_;
};

// The columns a header row must name that `heading` does not, for a message: "the animal (Animal
// ID, ...), the date (...) and the weight (...)" for a heading of none.
std::string MissingHeadings(const WeighingHeading& heading);
