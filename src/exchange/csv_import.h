#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "records/farm_animal.h"

// Something import found in one place of a CSV file: a refused value, or a value it restored.
struct ImportFinding {
  int row = 0;         // as a spreadsheet numbers rows; 0 for the file as a whole
  std::string column;  // empty for a row (or the file) as a whole
  std::string value;   // shown only with a column
  std::string text;    // why it was refused, or what it was read as
};

// What a CSV file holds as herd records. The records count only when nothing was refused.
struct HerdImport {
  std::vector<FarmAnimal> records;
  std::vector<ImportFinding> refusals;
  std::vector<ImportFinding> notices;
};

// Larger than any herd list; a larger file is refused before it is read whole.
inline constexpr std::size_t kLargestCsvText = std::size_t{8} << 20U;

// Reads a whole herd list and checks every cell with the rules of typed entry.
HerdImport ImportHerdCsv(std::string_view text);
