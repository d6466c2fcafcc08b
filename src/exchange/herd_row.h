#pragma once

#include <array>
#include <bitset>
#include <optional>
#include <string>
#include <string_view>

#include "command/herd_columns.h"
#include "command/herd_values.h"
#include "exchange/herd_header.h"
#include "exchange/herd_import.h"
#include "records/farm_animal.h"
#include "records/record_fields.h"

// The cells of one row under the herd columns, in the text of the file; empty for a column the
// file leaves out.
struct HerdRowCells {
  int number = 0;
  std::array<std::string_view, kHerdColumnCount> cells;
  bool lineBreaks = false;  // the row holds a line break, in a quoted cell
  // The cells of a workbook that hold a typed value (a number, a date, ...), given as the text
  // export writes for such a value: their form is the file's own, so no notice tells of it.
  std::bitset<kHerdColumnCount> typed;
  // Why the file's reader could give no value for a cell (an error value, a formula without its
  // result), which is then refused for that alone; empty for every cell it gave.
  std::array<std::string_view, kHerdColumnCount> unreadable;
};

// What import has learnt about whole columns: a date column that shows itself to be month first
// is refused once, at the first cell that shows it.
struct DateColumns {
  std::bitset<kHerdColumnCount> monthFirst;  // the date columns that showed it
};

// Reads one row of a herd list as a record. Every refused cell is added to the refusals, every
// text cell read in another form than it has to the notices; a record is given only when no cell
// was refused. A cell that holds a line break, or that the file's reader could not read, is
// refused for that alone.
class HerdRowReader {
 public:
  HerdRowReader(const HerdRowCells& row, const HerdHeader& header, DateColumns& dateColumns,
                HerdImport& findings);
  HerdRowReader(const HerdRowReader&) = delete;
  HerdRowReader& operator=(const HerdRowReader&) = delete;
  HerdRowReader(HerdRowReader&&) = delete;
  HerdRowReader& operator=(HerdRowReader&&) = delete;
  ~HerdRowReader() = default;

  // Reads the row once.
  [[nodiscard]] std::optional<FarmAnimal> Read();

 private:
  [[nodiscard]] std::string_view Cell(HerdColumn column) const {
    return cells_.at(static_cast<std::size_t>(column));
  }
  [[nodiscard]] int Place(HerdColumn column) const;
  [[nodiscard]] bool Refuse(HerdColumn column, std::string_view reason) const;
  // A value read in another form: "read as KEPT" and `after`, or "read as empty".
  void NoticeReading(HerdColumn column, Reading reading, std::string_view keptAs,
                     std::string_view after = {}) const;
  // A value kept that may be wrong.
  void Warn(HerdColumn column, std::string text) const;
  // Refuses the cells that hold a line break or that could not be read, for that alone.
  void RefuseUnreadCells();
  [[nodiscard]] bool Typed(HerdColumn column) const {
    return row_.typed.test(static_cast<std::size_t>(column));
  }
  // Empties the sale cells that hold only a dash or "n/a".
  void EmptyDashes();

  // Reads the field's cell as its value is read and stores it in `record`, where one is given (a
  // row already refused is only checked); false once refused. The fields derived from others are
  // read with what they are derived from (ReadSale).
  template <RecordField Field>
  [[nodiscard]] bool ReadCell(FarmAnimal* record) const;
  // The field's cell read as its value is read; none once refused.
  template <RecordField Field>
  [[nodiscard]] auto ReadValue() const;

  [[nodiscard]] std::optional<std::string> AnimalId(HerdColumn column) const;
  [[nodiscard]] std::optional<std::string> Name(HerdColumn column) const;
  [[nodiscard]] std::optional<std::string> Date(HerdColumn column) const;
  [[nodiscard]] std::optional<std::string> Sex(HerdColumn column) const;
  [[nodiscard]] std::optional<int> Whole(HerdColumn column) const;
  [[nodiscard]] std::optional<float> Price(HerdColumn column) const;
  // A whole-number or price cell split into its number and unit; none once refused.
  [[nodiscard]] std::optional<UnitCell> WithoutUnit(HerdColumn column) const;
  void NoticeUnit(HerdColumn column, const UnitCell& cell, const std::string& readAs) const;
  void NoticeSaleBeforePurchase(const std::string& bought, const std::string& sold) const;

  // The sale details into the record, the gross sale price derived and the sold flag set; false
  // once a cell is refused.
  [[nodiscard]] bool ReadSale(FarmAnimal& record) const;
  [[nodiscard]] bool AnySaleCellFilled() const;
  // Refuses a row with some of the sale details but not all, naming those filled; false.
  [[nodiscard]] bool RefuseSomeSaleDetails() const;
  [[nodiscard]] bool CheckUnsold() const;
  // The gross sale price derived, or the file's own where it agrees; false once refused.
  [[nodiscard]] bool GrossSalePrice(int weightOut, float pricePerKg, float& gross) const;
  // Refuses the cell that most likely made the gross sale price disagree; false.
  [[nodiscard]] bool RefuseDisagreement(int weightOut, float pricePerKg, float given,
                                        float derived) const;
  // True when the cell's number, as many decimals as it shows, is `exact` rounded.
  [[nodiscard]] bool RoundedAsShown(HerdColumn column, double shown, double exact) const;
  [[nodiscard]] bool CheckSoldCell(bool sold) const;

  const HerdRowCells& row_;
  std::array<std::string_view, kHerdColumnCount> cells_;  // the row's, some sale cells emptied
  std::bitset<kHerdColumnCount> refusedAlone_;  // the cells refused for a line break, or unread
  const HerdHeader& header_;
  DateColumns& dateColumns_;
  HerdImport& findings_;
};
