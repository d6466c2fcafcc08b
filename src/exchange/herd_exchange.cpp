/*
 * Carries out the export and import commands between a herd data file and a CSV file or workbook.
 * The command functions check operands and options, then pass paths and settings to a file-level
 * function that returns the exit status. Export refuses an unfit target before it reads the
 * records, then writes a workbook or CSV text. Import reads the list whole, lets its content
 * choose the reader, and writes the herd data file only when nothing was refused.
 */
#include "exchange/herd_exchange.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "command/command_files.h"
#include "command/file_kinds.h"
#include "command/import_report.h"
#include "exchange/csv_export.h"
#include "exchange/csv_import.h"
#include "exchange/workbook_export.h"
#include "exchange/workbook_import.h"
#include "storage/file_name.h"
#include "storage/herd_file_text.h"
#include "workbook/workbook_writer.h"

namespace fs = std::filesystem;

namespace {

// Says which cells of the written workbook hold text changed on the way into the file, as import
// names cells (the first screenful, then how many more).
void ReportChangedCells(std::ostream& err, const fs::path& file, const SheetToWrite& sheet,
                        const WrittenWorkbook& written, WorkbookKind kind) {
  const std::string_view why =
      kind == WorkbookKind::kXlsx
          ? "holds characters that XML cannot carry (control characters, bytes that are not "
            "UTF-8), written as _xHHHH_ escapes, which Excel reads back as they were"
          : "holds characters that XML cannot carry (control characters, bytes that are not "
            "UTF-8), each replaced by U+FFFD";
  FindingList changed;
  for (const ChangedCell& cell : written.changed) {
    // Row 2 of the sheet is the first record and gives index 0. For row 1, the headings, the
    // subtraction wraps to a huge unsigned number, which fails the size test below and so selects
    // the heading as the changed text.
    const std::size_t row = cell.row - 2;  // below the headings
    const ColumnToWrite& column = sheet.columns.at(cell.column);
    const std::string_view text = row < sheet.rows.size()
                                      ? std::string_view(sheet.rows[row].at(cell.column).text)
                                      : std::string_view(column.heading);
    changed.Add({static_cast<int>(cell.row), static_cast<int>(cell.column), column.heading,
                 ShownValue(text), std::string(why)});
  }
  ReportFindings(err, Shown(file), FilePlaces(std::string(kExportSheetName)), changed);
}

int ExportWorkbook(const fs::path& file, const std::vector<FarmAnimal>& records, WorkbookKind kind,
                   Existing existing, std::ostream& out, std::ostream& err) {
  const SheetToWrite sheet = HerdSheet(records);
  const WrittenWorkbook written = WriteWorkbook(sheet, kind);
  if (!WriteFileSafely(file, written.bytes, existing, err)) {
    return kCommandFailed;
  }
  // Comes after the write, since it names cells of a file that must by then be in place.
  ReportChangedCells(err, file, sheet, written, kind);
  ReportWritten(out, file, records.size());
  return kCommandDone;
}

}  // namespace

int RunExport(const CommandCall& call) {
  const std::vector<std::string>& operands = call.operands;
  if (operands.empty() || operands.size() > 2) {
    return call.mistyped("export takes a herd data file and, optionally, a CSV file or workbook");
  }
  if (operands.size() == 1 && call.Has(kReplaceOption)) {
    return call.mistyped("--replace needs a file to replace");
  }
  const std::optional<fs::path> file =
      operands.size() == 2 ? std::optional<fs::path>(PathFromUtf8(operands[1])) : std::nullopt;
  // On export the file's name decides the format, as there is no content yet to go by. A name that
  // is not a workbook's leaves this empty, which means CSV text.
  const std::optional<WorkbookKind> workbook =
      file ? WorkbookKindOfName(*file) : std::optional<WorkbookKind>();
  if (workbook && call.Has(kDecimalCommaOption)) {
    // The reason stays within one line of a terminal of 80 columns, "herd: " included.
    return call.mistyped("a workbook's numbers carry no decimal mark: leave out --decimal-comma");
  }
  const ExportOptions options{
      call.Has(kDecimalCommaOption) ? CsvDialect::kDecimalComma : CsvDialect::kComma,
      call.Has(kReplaceOption), workbook};
  return ExportHerdFile(PathFromUtf8(operands[0]), file, options, call.out, call.err);
}

int RunImport(const CommandCall& call) {
  if (call.operands.size() != 2) {
    return call.mistyped("import takes a CSV file or workbook and a herd data file");
  }
  const std::optional<std::string> sheet = call.Value(kSheetOption);
  // An empty name is refused here; an unset `sheet` means that no sheet was asked for.
  if (sheet && sheet->empty()) {
    return call.mistyped("--sheet needs the name of a sheet");
  }
  return ImportHerdListFile(PathFromUtf8(call.operands[0]), PathFromUtf8(call.operands[1]),
                            {sheet, call.Has(kReplaceOption)}, call.out, call.err);
}

int ExportHerdFile(const fs::path& herdFile, const std::optional<fs::path>& file,
                   ExportOptions options, std::ostream& out, std::ostream& err) {
  const Existing existing = options.replace ? Existing::kReplace : Existing::kKeep;
  // Both refusals come before the herd data file is read, so an unfit target costs no reading.
  // Without a target file neither applies.
  if (file && (RefuseSameFile(herdFile, *file, err) || RefuseExisting(*file, existing, err))) {
    return kCommandFailed;
  }
  const std::optional<std::vector<FarmAnimal>> records =
      ReadHerdDataFile(herdFile, "nothing was exported", err);
  if (!records) {
    return kCommandFailed;
  }
  if (file && options.workbook) {
    return ExportWorkbook(*file, *records, *options.workbook, existing, out, err);
  }
  // The lambda holds references to `records` and `options`, so it must not be kept beyond this
  // function.
  const auto writeCsv = [&records, &options](std::ostream& to) {
    WriteHerdCsv(to, *records, options.dialect);
  };
  return WriteToFileOrOutput(file, existing, writeCsv, "the CSV text", records->size(), out, err);
}

HerdImport ImportHerdList(std::string bytes, std::string_view fileName,
                          const std::optional<std::string>& sheet) {
  if (FindSpreadsheetKind(bytes)) {
    return ImportHerdWorkbook(std::move(bytes), sheet);
  }
  // Reached only when the bytes are not a spreadsheet. The request for a sheet is refused rather
  // than ignored; the refusal has row 0 and place -1 because it concerns the file and no cell of
  // it.
  if (sheet) {
    HerdImport result;
    result.refusals.Add(
        {0, -1, "", "",
         "is not a workbook, so it has no sheets to choose from; leave out --sheet"});
    return result;
  }
  return ImportHerdCsv(std::move(bytes), fileName);
}

int ImportHerdListFile(const fs::path& listFile, const fs::path& herdFile,
                       const ImportOptions& options, std::ostream& out, std::ostream& err) {
  const Existing existing = options.replace ? Existing::kReplace : Existing::kKeep;
  if (RefuseExisting(herdFile, existing, err)) {
    return kCommandFailed;
  }
  if (RefuseSameFile(listFile, herdFile, err)) {
    return kCommandFailed;
  }
  // The file is read before its kind is known, so one limit has to serve both kinds; should the
  // two constants come to differ, this stops the build.
  static_assert(kLargestWorkbookFile == kLargestCsvText, "one limit for either kind of file");
  std::optional<std::string> bytes = ReadWholeFile(listFile, kLargestCsvText, err);
  if (!bytes) {
    return kCommandFailed;
  }
  const HerdImport result = ImportHerdList(std::move(*bytes), Shown(listFile), options.sheet);
  // One refusal is enough to stop the import: the notices are left out of the report, and the
  // return comes before the write.
  if (!result.refusals.empty()) {
    ReportFindings(err, Shown(listFile), result.places, result.refusals);
    err << "nothing was written to " << Shown(herdFile) << '\n';
    return kCommandFailed;
  }
  // The notices are reported even if the write below then fails.
  ReportNotices(err, Shown(listFile), result.places, result.notices);
  if (!WriteFileSafely(herdFile, HerdFileText(result.records), existing, err)) {
    return kCommandFailed;
  }
  ReportWritten(out, herdFile, result.records.size());
  return kCommandDone;
}
