#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

// The columns of a herd list in a spreadsheet, one per field of a record, in the order of the
// herd data file.
enum class HerdColumn : std::size_t {
  kAnimalId,
  kSupplier,
  kBoughtDate,
  kBreed,
  kSex,
  kCost,
  kWeightIn,
  kProcessingCost,
  kPricePerKg,
  kSoldDate,
  kSold,
  kWeightOut,
  kGrossSalePrice,
};

inline constexpr std::size_t kHerdColumnCount = 13;

inline constexpr std::array<std::string_view, kHerdColumnCount> kHerdColumnNames = {
    "Animal ID", "Supplier",   "Bought date",      "Breed",        "Sex",
    "Cost",      "Weight in",  "Processing cost",  "Price per kg", "Sold date",
    "Sold",      "Weight out", "Gross sale price",
};

constexpr std::string_view ColumnName(HerdColumn column) {
  return kHerdColumnNames.at(static_cast<std::size_t>(column));
}

// Both are derived from the other cells, so a list may leave them out.
constexpr bool IsOptionalColumn(HerdColumn column) {
  return column == HerdColumn::kSold || column == HerdColumn::kGrossSalePrice;
}

// The column a header cell names: case and surrounding blanks do not matter.
std::optional<HerdColumn> FindHerdColumn(std::string_view headerCell);
