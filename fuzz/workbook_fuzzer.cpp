// Feeds the fuzzer's bytes to the workbook reader as a whole file and reads every sheet. Rows come
// in ascending order, each with at least one cell, its cells left to right, and no text is empty.
// Then import reads them as a herd list: all or nothing, each record one typed entry could have
// made, and its messages safe to show on a terminal.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "command/import_report.h"
#include "exchange/workbook_import.h"
#include "records/farm_animal.h"
#include "records/herd_rules.h"
#include "text/utf8.h"
#include "workbook/cell_value.h"
#include "workbook/workbook_problem.h"
#include "workbook/workbook_reader.h"

namespace {

void Require(bool holds) {
  if (!holds) {
    std::abort();
  }
}

void RequireImportedWhole(std::string bytes) {
  const HerdImport result = ImportHerdWorkbook(std::move(bytes), std::nullopt);
  if (!result.refusals.empty()) {
    Require(result.records.empty());
    std::ostringstream messages;
    ReportFindings(messages, "list.xlsx", result.places, result.refusals);
    const std::string text = messages.str();
    Require(IsValidUtf8(text));
    Require(std::ranges::none_of(text, [](char c) {
      const auto byte = static_cast<unsigned char>(c);
      return (byte < 0x20U && c != '\n') || byte == 0x7FU;
    }));
    return;
  }
  Require(!result.records.empty() && std::ssize(result.records) <= kHerdCapacity);
  for (const FarmAnimal& record : result.records) {
    Require(FarmAnimal::CheckIfAnimalIdIsValid(record.getAnimalid()));
    Require(FarmAnimal::CheckIfStringIsValid(record.getSupplierName()));
    Require(FarmAnimal::CheckIfDateIsValid(record.getBoughtDate()));
    Require(IsUnsold(record) || FarmAnimal::CheckIfDateIsValid(record.getSellDate()));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);  // NOLINT
  RequireImportedWhole(bytes);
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
