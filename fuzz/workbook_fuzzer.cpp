// Feeds the fuzzer's bytes to the workbook reader as a whole file and reads every sheet. Rows come
// in ascending order, each with at least one cell, its cells left to right, and no text is empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "workbook/cell_value.h"
#include "workbook/workbook_problem.h"
#include "workbook/workbook_reader.h"

namespace {

void Require(bool holds) {
  if (!holds) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);  // NOLINT
  WorkbookError error;
  const std::unique_ptr<Workbook> book = Workbook::Open(std::move(bytes), error);
  if (!book) {
    Require(error.Failed());
    return 0;
  }
  for (std::size_t sheet = 0; sheet < book->SheetNames().size(); ++sheet) {
    std::uint32_t lastRow = 0;
    book->ReadSheet(sheet, [&lastRow](const SheetRow& row) {
      Require(row.number > lastRow && !row.cells.empty());
      lastRow = row.number;
      for (std::size_t cell = 0; cell < row.cells.size(); ++cell) {
        Require(cell == 0 || row.cells[cell - 1].column < row.cells[cell].column);
        Require(row.cells[cell].value.type != CellType::kText ||
                !row.cells[cell].value.text.empty());
      }
      return true;
    });
  }
  return 0;
}
