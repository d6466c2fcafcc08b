/*
 * Opens an .ods workbook and reads its sheets by streaming content.xml. OpenOds finds that entry
 * and has Open collect the sheet names; ReadSheet later runs through the XML again to the table
 * wanted. Both passes go through ForEachTable, so a sheet's index is its position in the list of
 * names.
 */
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/ods_sheet.h"
#include "workbook/workbook_format.h"
#include "workbook/workbook_problem.h"
#include "workbook/xml_part.h"
#include "workbook/xml_reader.h"
#include "workbook/zip_archive.h"

namespace {

constexpr std::string_view kContent = "content.xml";

// An .ods workbook: every sheet is a <table:table> of content.xml, which is read through once for
// their names and again for each sheet read.
class OdsBook final : public WorkbookFormat {
 public:
  OdsBook(ZipArchive& zip, const ZipEntry& content) : zip_(zip), content_(content) {}

  bool Open(WorkbookError& error);
  [[nodiscard]] const std::vector<std::string>& SheetNames() const override { return names_; }
  WorkbookError ReadSheet(std::size_t index, const RowHandler& onRow) override;

 private:
  // Calls `onTable` for each sheet's start, in order, with the XML; it must read on to the
  // sheet's end (or fail) and say whether to go on.
  template <typename OnTable>
  WorkbookError ForEachTable(OnTable onTable);

  // Both references are borrowed, so the archive and its entry must outlive the book.
  ZipArchive& zip_;
  const ZipEntry& content_;
  std::vector<std::string> names_;
};

template <typename OnTable>
WorkbookError OdsBook::ForEachTable(OnTable onTable) {
  // A new XmlPart for each pass starts at the beginning of the content, so sheets can be read in
  // any order and more than once.
  XmlPart xml(zip_, content_);
  bool inSpreadsheet = false;
  for (XmlEvent event = xml.Next(); event != XmlEvent::kDone; event = xml.Next()) {
    if (event == XmlEvent::kFailed) {
      return xml.Error();
    }
    const std::string_view name = xml.Reader().Name();
    if (name == "office:spreadsheet") {
      inSpreadsheet = event == XmlEvent::kStart;
    } else if (inSpreadsheet && event == XmlEvent::kStart && name == "table:table") {
      WorkbookError error;
      // False means stop, not necessarily failure: error stays empty when the callback simply has
      // what it wanted.
      if (!onTable(xml, error)) {
        return error;
      }
    }
  }
  return {};
}

bool OdsBook::Open(WorkbookError& error) {
  error = ForEachTable([this](XmlPart& xml, WorkbookError& failed) {
    const std::string_view name = xml.Reader().Attribute("table:name").value_or("");
    if (names_.size() >= kMostSheets || name.size() > kLongestSheetName) {
      failed = {WorkbookProblem::kTooLong, "content.xml: too many sheets or too long a name"};
      return false;
    }
    // The name is a view obtained from the reader, so it is copied before SkipElement moves on.
    names_.emplace_back(name);
    if (!xml.Reader().SkipElement()) {
      failed = xml.Error();
      return false;
    }
    return true;
  });
  return !error.Failed();
}

WorkbookError OdsBook::ReadSheet(std::size_t index, const RowHandler& onRow) {
  std::size_t table = 0;
  return ForEachTable([&](XmlPart& xml, WorkbookError& failed) {
    // Counts tables as they start: for index 2, tables 0 and 1 are skipped and the third is read.
    // If the index is past the last table, the pass ends without an error and without calling
    // onRow.
    if (table++ != index) {
      if (!xml.Reader().SkipElement()) {
        failed = xml.Error();
        return false;
      }
      return true;
    }
    failed = ReadOdsTable(xml, onRow);
    // Ends the pass after the wanted sheet, whether it was read through, stopped by the handler or
    // failed; the result is in failed.
    return false;
  });
}

}  // namespace

std::unique_ptr<WorkbookFormat> OpenOds(ZipArchive& zip, WorkbookError& error) {
  const ZipEntry* content = zip.Find(kContent);
  if (content == nullptr) {
    error = {WorkbookProblem::kDamagedWorkbook, "an .ods file without content.xml"};
    return nullptr;
  }
  auto book = std::make_unique<OdsBook>(zip, *content);
  if (!book->Open(error)) {
    return nullptr;
  }
  return book;
}
