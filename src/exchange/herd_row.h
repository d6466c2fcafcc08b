#pragma once

#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>

#include "exchange/csv_import.h"
#include "exchange/csv_table.h"
#include "exchange/herd_columns.h"
#include "records/farm_animal.h"

// Where each column is among a row's cells; kNoPlace for a column the file leaves out.
using ColumnPlaces = std::array<std::size_t, kHerdColumnCount>;
inline constexpr std::size_t kNoPlace = std::numeric_limits<std::size_t>::max();

// Reads one row of a herd list as a record. Every refused cell is added to the refusals, every
// restored one to the notices; a record is given only when no cell was refused.
class HerdRowReader {
 public:
  HerdRowReader(const CsvRow& row, const ColumnPlaces& places, char separator,
                HerdImport& findings);
  HerdRowReader(const HerdRowReader&) = delete;
  HerdRowReader& operator=(const HerdRowReader&) = delete;
  HerdRowReader(HerdRowReader&&) = delete;
  HerdRowReader& operator=(HerdRowReader&&) = delete;
  ~HerdRowReader() = default;

  [[nodiscard]] std::optional<FarmAnimal> Read() const;

 private:
  [[nodiscard]] const std::string& Cell(HerdColumn column) const;
  [[nodiscard]] bool Refuse(HerdColumn column, std::string reason) const;
  void Notice(HerdColumn column, std::string readAs) const;

  [[nodiscard]] std::optional<std::string> AnimalId() const;
  [[nodiscard]] std::optional<std::string> Name(HerdColumn column) const;
  [[nodiscard]] std::optional<std::string> Date(HerdColumn column) const;
  [[nodiscard]] std::optional<std::string> Sex() const;
  [[nodiscard]] std::optional<int> Whole(HerdColumn column) const;
  [[nodiscard]] std::optional<float> Price(HerdColumn column) const;

  // The sale details of a sold animal, as read from its cells.
  struct SaleDetails {
    std::string soldDate;
    int weightOut = 0;
    float price = 0.0F;
    int processing = 0;
    float gross = 0.0F;
  };

  [[nodiscard]] bool ReadSale(FarmAnimal& record) const;
  // One of the four sale cells, which must be filled.
  [[nodiscard]] bool ReadSaleCell(HerdColumn column, SaleDetails& sale) const;
  [[nodiscard]] bool AnySaleCellFilled() const;
  [[nodiscard]] bool CheckUnsold() const;
  // The gross sale price derived, or the file's own where it agrees; false once refused.
  [[nodiscard]] bool GrossSalePrice(int weightOut, float pricePerKg, float& gross) const;
  [[nodiscard]] bool CheckSoldCell(bool sold) const;

  const CsvRow& row_;
  const ColumnPlaces& places_;
  bool decimalComma_;
  HerdImport& findings_;
};
