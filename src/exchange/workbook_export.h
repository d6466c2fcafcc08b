#pragma once

#include <filesystem>
#include <optional>
#include <span>

#include "records/farm_animal.h"
#include "workbook/sheet_to_write.h"
#include "workbook/workbook_reader.h"

// The name of the one sheet export writes.
inline constexpr std::string_view kExportSheetName = "Herd";

// The kind of workbook a file's name asks for by its ending, .xlsx or .ods in any case; none for
// any other name (which export writes as CSV).
std::optional<WorkbookKind> WorkbookKindOfName(const std::filesystem::path& path);

// The records as the sheet "Herd": the CSV export's columns and headings, then one row per record
// holding each value as the herd data file holds it, typed: animal IDs as text, dates as dates,
// amounts and weights as numbers. A value whose type would not give it back exactly as the file
// holds it (a date not in the calendar, "unfilled", "-0") is text, as the file holds it. The
// sale cells of an unsold animal are empty, as in the CSV export.
SheetToWrite HerdSheet(std::span<const FarmAnimal> records);
