/*
 * Tells what kind of workbook a file's bytes hold and passes reads on to the reader for that kind.
 * Open checks the first bytes, opens the zip, looks at its mimetype entry and then builds the .ods
 * or .xlsx format; both ReadSheet methods and SheetNames go through that format. The format works
 * on the zip and the zip on the bytes, so Workbook keeps all three.
 */
#include "workbook/workbook_reader.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "workbook/compound_file.h"
#include "workbook/workbook_format.h"
#include "workbook/workbook_problem.h"
#include "workbook/xlsx_package.h"
#include "workbook/xml_part.h"
#include "workbook/xml_reader.h"
#include "workbook/zip_archive.h"

namespace {

constexpr std::string_view kOdsMimeType = "application/vnd.oasis.opendocument.spreadsheet";
constexpr std::string_view kOpenDocumentMimeType = "application/vnd.oasis.opendocument.";
constexpr std::size_t kLongestMimeType = 256;

// The OpenDocument mimetype entry's text, if the zip has one.
std::optional<std::string> MimeType(ZipArchive& zip, WorkbookError& error) {
  const ZipEntry* entry = zip.Find("mimetype");
  std::string text;
  // No result has two meanings: no such entry, with `error` untouched, or a failed read. The
  // caller tells them apart by error.Failed().
  if (entry == nullptr || !zip.ReadWhole(*entry, kLongestMimeType, text, error)) {
    return std::nullopt;
  }
  return text;
}

// True when the OpenDocument manifest says its parts are encrypted.
bool IsEncryptedOpenDocument(ZipArchive& zip, WorkbookError& error) {
  const ZipEntry* manifest = zip.Find("META-INF/manifest.xml");
  if (manifest == nullptr) {
    return false;
  }
  XmlPart xml(zip, *manifest);
  // Stops at the first match. False may also mean that the manifest could not be read, which only
  // `error` shows.
  for (XmlEvent event = xml.Next(); event != XmlEvent::kDone; event = xml.Next()) {
    if (event == XmlEvent::kFailed) {
      error = xml.Error();
      return false;
    }
    if (event == XmlEvent::kStart && xml.Reader().LocalName() == "encryption-data") {
      return true;
    }
  }
  return false;
}

}  // namespace

Workbook::Workbook(std::string bytes, WorkbookKind kind) : bytes_(std::move(bytes)), kind_(kind) {}

// Defined here because the header only declares ZipArchive and WorkbookFormat, and unique_ptr
// needs the whole types to delete them.
Workbook::~Workbook() = default;

std::unique_ptr<Workbook> Workbook::Open(std::string bytes, WorkbookError& error) {
  // Cleared first, since the checks below would take an old error for a new one.
  error = {};
  if (bytes.starts_with(kCompoundFileMagic)) {
    error = InspectCompoundFile(bytes);
    return nullptr;
  }
  if (!bytes.starts_with("PK")) {
    error = {WorkbookProblem::kNotWorkbook, "neither a zip nor an OLE compound file"};
    return nullptr;
  }
  // The bytes move into the book before the zip is opened on them, so they stay in place as long
  // as the zip. The kind is provisional until the mimetype is known.
  std::unique_ptr<Workbook> book(new Workbook(std::move(bytes), WorkbookKind::kXlsx));
  book->zip_ = ZipArchive::Open(book->bytes_, error);
  if (!book->zip_) {
    return nullptr;
  }
  ZipArchive& zip = *book->zip_;
  const std::optional<std::string> mimeType = MimeType(zip, error);
  if (error.Failed()) {
    return nullptr;
  }
  if (mimeType && mimeType->starts_with(kOpenDocumentMimeType)) {
    // A text document passes the wider prefix and is refused here; a spreadsheet template passes
    // both.
    if (!mimeType->starts_with(kOdsMimeType)) {
      error = {WorkbookProblem::kNotWorkbook, "an OpenDocument file that is not a spreadsheet"};
      return nullptr;
    }
    if (IsEncryptedOpenDocument(zip, error)) {
      error = {WorkbookProblem::kEncrypted, "an encrypted OpenDocument spreadsheet"};
    }
    book->kind_ = WorkbookKind::kOds;
    book->format_ = error.Failed() ? nullptr : OpenOds(zip, error);
  } else if (std::optional<std::string> part = FindXlsxWorkbookPart(zip, error)) {
    book->format_ = OpenXlsx(zip, std::move(*part), error);
  }
  return book->format_ ? std::move(book) : nullptr;
}

const std::vector<std::string>& Workbook::SheetNames() const {
  return format_->SheetNames();
}

WorkbookError Workbook::ReadSheet(std::size_t index, const RowHandler& onRow) {
  // Checked here because XlsxBook::ReadSheet indexes its lists without a check.
  if (index >= SheetNames().size()) {
    return {WorkbookProblem::kNoSuchSheet, "sheet " + std::to_string(index + 1)};
  }
  return format_->ReadSheet(index, onRow);
}

WorkbookError Workbook::ReadSheet(std::string_view name, const RowHandler& onRow) {
  const std::vector<std::string>& names = SheetNames();
  for (std::size_t index = 0; index < names.size(); ++index) {
    if (names[index] == name) {
      return format_->ReadSheet(index, onRow);
    }
  }
  return {WorkbookProblem::kNoSuchSheet, std::string(name)};
}
