/*
 * Reads .xlsx workbooks behind the WorkbookFormat interface. OpenXlsx makes an XlsxBook and calls
 * its Open, which reads the list of sheets and the relationships and matches the two, so names are
 * ready before any rows are read. ReadSheet loads the shared strings and date styles on its first
 * call, then streams the sheet's part with them.
 */
#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "workbook/workbook_format.h"
#include "workbook/workbook_problem.h"
#include "workbook/xlsx_package.h"
#include "workbook/xlsx_shared_parts.h"
#include "workbook/xlsx_sheet.h"
#include "workbook/xml_part.h"
#include "workbook/xml_reader.h"
#include "workbook/zip_archive.h"

namespace {

// A sheet as xl/workbook.xml lists it.
struct ListedSheet {
  std::string name;
  // An id, not a part's name; Open looks it up among the relationships.
  std::string relationship;
};

// An .xlsx workbook: its sheets from the workbook part, its shared strings and styles read once,
// when a sheet is first read.
class XlsxBook final : public WorkbookFormat {
 public:
  XlsxBook(ZipArchive& zip, std::string workbookPart)
      : zip_(zip), workbookPart_(std::move(workbookPart)) {}

  bool Open(WorkbookError& error);
  [[nodiscard]] const std::vector<std::string>& SheetNames() const override { return names_; }
  WorkbookError ReadSheet(std::size_t index, const RowHandler& onRow) override;

 private:
  bool ReadWorkbookPart(std::vector<ListedSheet>& listed, WorkbookError& error);
  bool ReadSharedParts(WorkbookError& error);

  // Not owned: the archive must outlive this book.
  ZipArchive& zip_;
  std::string workbookPart_;
  // Filled together with sheetParts_, so one index serves both.
  std::vector<std::string> names_;
  std::vector<std::string> sheetParts_;  // by sheet; empty where the relationship is missing
  std::vector<Relationship> relationships_;
  bool from1904_ = false;
  bool sharedPartsRead_ = false;
  WorkbookError sharedPartsError_;  // kept: a failed part fails every sheet
  SharedStrings strings_;
  std::vector<bool> dateStyles_;
};

// A missing attribute equals neither text and so counts as false.
bool IsTrue(std::optional<std::string_view> value) {
  return value == "1" || value == "true";
}

bool XlsxBook::ReadWorkbookPart(std::vector<ListedSheet>& listed, WorkbookError& error) {
  const ZipEntry* entry = zip_.Find(workbookPart_);
  XmlPart xml(zip_, *entry);
  for (XmlEvent event = xml.Next(); event != XmlEvent::kDone; event = xml.Next()) {
    const XmlReader& reader = xml.Reader();
    if (event == XmlEvent::kFailed) {
      error = xml.Error();
      return false;
    }
    if (event != XmlEvent::kStart) {
      continue;
    }
    if (reader.LocalName() == "workbookPr") {
      from1904_ = IsTrue(reader.Attribute("date1904"));
    } else if (reader.LocalName() == "sheet") {
      const std::string_view name = reader.Attribute("name").value_or("");
      // Tested before the sheet is added, so the list never grows past kMostSheets.
      if (listed.size() >= kMostSheets || name.size() > kLongestSheetName) {
        error = {WorkbookProblem::kTooLong, entry->name + ": too many sheets or too long a name"};
        return false;
      }
      listed.push_back(
          {std::string(name), std::string(AttributeByLocalName(reader, "id").value_or(""))});
    }
  }
  return true;
}

bool XlsxBook::Open(WorkbookError& error) {
  std::vector<ListedSheet> listed;
  if (!ReadWorkbookPart(listed, error) ||
      !ReadRelationships(zip_, workbookPart_, relationships_, error)) {
    return false;
  }
  for (ListedSheet& sheet : listed) {
    const auto found = std::ranges::find(relationships_, sheet.relationship, &Relationship::id);
    // A sheet without its relationship does not stop the workbook from opening; the empty name
    // makes only reading that sheet fail.
    sheetParts_.push_back(found == relationships_.end() ? "" : found->target);
    names_.push_back(std::move(sheet.name));
  }
  return true;
}

bool XlsxBook::ReadSharedParts(WorkbookError& error) {
  // Set before the reading, so a failure is not tried again for the next sheet.
  sharedPartsRead_ = true;
  for (const Relationship& relationship : relationships_) {
    const ZipEntry* entry = zip_.Find(relationship.target);
    // A relationship may point to something that is not in the zip; it is passed over, and
    // strings_ or dateStyles_ then stays as it was.
    if (entry == nullptr) {
      continue;
    }
    if (IsRelationshipOf(relationship, "sharedStrings") &&
        !ReadSharedStrings(zip_, *entry, strings_, error)) {
      return false;
    }
    if (IsRelationshipOf(relationship, "styles") &&
        !ReadDateStyles(zip_, *entry, dateStyles_, error)) {
      return false;
    }
  }
  return true;
}

WorkbookError XlsxBook::ReadSheet(std::size_t index, const RowHandler& onRow) {
  WorkbookError error;
  if (!sharedPartsRead_) {
    // The result can be ignored because the error is kept in the member, which the next test reads
    // on this and every later call.
    ReadSharedParts(sharedPartsError_);
  }
  if (sharedPartsError_.Failed()) {
    return sharedPartsError_;
  }
  // `index` must be within the list. A sheet with no part name and one whose part is not in the
  // zip end in the same error.
  const ZipEntry* entry = sheetParts_[index].empty() ? nullptr : zip_.Find(sheetParts_[index]);
  if (entry == nullptr) {
    return {WorkbookProblem::kDamagedWorkbook,
            "the part of sheet " + names_[index] + " is missing"};
  }
  return ReadXlsxSheet(zip_, *entry, {strings_, dateStyles_, from1904_}, onRow);
}

}  // namespace

std::unique_ptr<WorkbookFormat> OpenXlsx(ZipArchive& zip, std::string workbookPart,
                                         WorkbookError& error) {
  auto book = std::make_unique<XlsxBook>(zip, std::move(workbookPart));
  // On failure the half-filled book is dropped here and `error` holds the reason.
  if (!book->Open(error)) {
    return nullptr;
  }
  return book;
}
