#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/herd_header.h"
#include "exchange/herd_import.h"
#include "exchange/herd_row.h"
#include "records/herd_rules.h"

// Reads a herd list row by row, whatever file holds it (a CSV file, a workbook's sheet): first the
// rows up to its header row, each read as one by the file's reader (HeaderRow), then the animals,
// given cell by cell (StartRow, Cell, EndRow). Its findings go to the import's result, its places
// named as the result's FilePlaces names them.
class HerdListReader {
 public:
  explicit HerdListReader(HerdImport& result) : result_(result) {}

  // True until the header row is found or refused: each row is then read as a header row.
  [[nodiscard]] bool SeekingHeader() const { return !header_ && !refusedHeader_; }
  // True once the header row was found (and not refused).
  [[nodiscard]] bool HeaderFound() const { return header_.has_value(); }
  // The header row found.
  [[nodiscard]] const HerdHeader& Header() const { return *header_; }
  // How many herd columns the row that came closest to a header row named, while none is found.
  [[nodiscard]] int ClosestHeader() const { return best_ ? best_->herdColumns : 0; }

  // A row read as a header row, while SeekingHeader().
  void HeaderRow(HeaderReading reading);

  // The herd column at a place of the header row; none for any other column.
  [[nodiscard]] std::optional<HerdColumn> ColumnAt(std::size_t place) const;

  // A row under the header row: its cells, each at its place (counted from 0), in order. A cell
  // `typed` holds a workbook's typed value as text; one `unreadable` could not be read, for that
  // reason. Views are kept until EndRow.
  void StartRow(int row);
  void Cell(std::size_t place, std::string_view text, bool typed = false,
            std::string_view unreadable = {});
  void EndRow();
  // A row under the header row that cannot be split into cells, refused as a whole.
  void RefuseRow(int row, std::string text);

  // After the last row: refuses a list without a header row, animals or with too many.
  void Finish();

 private:
  void RefuseWithoutHeader();
  void ReadAnimal();
  // A record whose ID no earlier row holds; only as many as a herd data file may hold are kept.
  void Keep(FarmAnimal record);
  [[nodiscard]] ImportFinding CellFinding(HerdColumn column, std::string text) const;
  void RefuseFile(std::string text);
  // The sheet, to name it in findings about a sheet as a whole: "sheet \"Herd\" " (or nothing).
  [[nodiscard]] std::string SheetSubject() const;

  HerdImport& result_;
  std::optional<HerdHeader> header_;
  std::optional<HeaderReading> best_;  // the row that named the most columns, while none is whole
  bool refusedHeader_ = false;
  int firstFilledRow_ = 0;
  HerdRowCells cells_;
  // The row being read: whether it holds a value, one in a herd column, and the first place of
  // a value under an empty header cell.
  bool anyValue_ = false;
  bool anyHerdValue_ = false;
  std::optional<std::size_t> unnamed_;
  DateColumns dateColumns_;
  AnimalIdTally ids_;
  std::vector<int> rowOfRecord_;
  long long animals_ = 0;
};
