/*
 * Finds the workbook inside a zip by following the package's own links. FindXlsxWorkbookPart reads
 * the root relationships, takes the first officeDocument target and asks ContentTypeOf whether it
 * is a spreadsheet. Missing data and failures both end in an empty result, so the functions tell
 * them apart through the shared WorkbookError, which must come in clear.
 */
#include "workbook/xlsx_package.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/characters.h"
#include "workbook/workbook_problem.h"
#include "workbook/xml_part.h"
#include "workbook/xml_reader.h"
#include "workbook/zip_archive.h"

namespace {

constexpr std::size_t kLongestTarget = 512;
constexpr std::string_view kContentTypes = "[Content_Types].xml";

std::string RelationshipsPartOf(std::string_view part) {
  const std::size_t slash = part.rfind('/');
  // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and "", the package itself, gives
  // "_rels/.rels".
  const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  return std::string(part.substr(0, nameStart)) + "_rels/" + std::string(part.substr(nameStart)) +
         ".rels";
}

// The content type [Content_Types].xml gives the part: its Override, else the Default of its
// extension.
std::optional<std::string> ContentTypeOf(ZipArchive& zip, const ZipEntry& types,
                                         std::string_view part, WorkbookError& error) {
  // [Content_Types].xml writes part names with a leading slash, zip entries have none; both sides
  // are lower-cased for the comparison.
  const std::string name = "/" + std::string(part);
  const std::size_t dot = part.rfind('.');
  const std::string extension =
      dot == std::string_view::npos ? "" : LowerAscii(part.substr(dot + 1));
  std::optional<std::string> byDefault;
  XmlPart xml(zip, types);
  for (XmlEvent event = xml.Next(); event != XmlEvent::kDone; event = xml.Next()) {
    if (event == XmlEvent::kFailed) {
      error = xml.Error();
      // No value here and no value at the end look alike, so the caller tests `error` before it
      // reads the result.
      return std::nullopt;
    }
    const XmlReader& reader = xml.Reader();
    if (event != XmlEvent::kStart) {
      continue;
    }
    const std::optional<std::string_view> type = reader.Attribute("ContentType");
    const std::optional<std::string_view> partName = reader.Attribute("PartName");
    const std::optional<std::string_view> ofExtension = reader.Attribute("Extension");
    if (reader.LocalName() == "Override" && type && partName &&
        LowerAscii(*partName) == LowerAscii(name)) {
      // An Override is final, while a Default is only kept, since the part's Override may still
      // follow it.
      return std::string(*type);
    }
    if (reader.LocalName() == "Default" && type && ofExtension &&
        LowerAscii(*ofExtension) == extension) {
      byDefault = std::string(*type);
    }
  }
  return byDefault;
}

bool IsSpreadsheetType(std::string_view type) {
  // The second prefix lets in macro-enabled workbooks; the test for "binary" turns away .xlsb,
  // whose parts are not XML.
  return type.starts_with("application/vnd.openxmlformats-officedocument.spreadsheetml.") ||
         (type.starts_with("application/vnd.ms-excel.") &&
          type.find("binary") == std::string_view::npos);
}

}  // namespace

std::string ResolveTarget(std::string_view part, std::string_view target) {
  std::vector<std::string> names;
  std::string_view path = target;
  if (target.starts_with('/')) {
    path.remove_prefix(1);
  } else {
    const std::size_t slash = part.rfind('/');
    path = target;
    std::string_view folder = slash == std::string_view::npos ? "" : part.substr(0, slash);
    // Starts from the folder of `part`, one name for each level: "xl/workbook.xml" gives "xl".
    while (!folder.empty()) {
      const std::size_t next = folder.find('/');
      names.emplace_back(folder.substr(0, next));
      folder = next == std::string_view::npos ? "" : folder.substr(next + 1);
    }
  }
  while (!path.empty()) {
    const std::size_t next = path.find('/');
    const std::string_view name = path.substr(0, next);
    if (name == "..") {
      // A ".." above the root is dropped: "../../a.xml" from "xl/workbook.xml" still gives
      // "a.xml".
      if (!names.empty()) {
        names.pop_back();
      }
    } else if (!name.empty() && name != ".") {
      names.emplace_back(name);
    }
    path = next == std::string_view::npos ? "" : path.substr(next + 1);
  }
  std::string resolved;
  for (const std::string& name : names) {
    resolved += resolved.empty() ? "" : "/";
    resolved += name;
  }
  return resolved;
}

bool IsRelationshipOf(const Relationship& relationship, std::string_view kind) {
  const std::string_view type = relationship.type;
  // The size must be strictly larger, or the index of the "/" before `kind` would fall below zero.
  // Only the tail is compared, so the namespace in front of it may differ.
  return type.size() > kind.size() && type.ends_with(kind) &&
         type[type.size() - kind.size() - 1] == '/';
}

bool ReadRelationships(ZipArchive& zip, std::string_view part, std::vector<Relationship>& found,
                       WorkbookError& error) {
  found.clear();
  const ZipEntry* entry = zip.Find(RelationshipsPartOf(part));
  if (entry == nullptr) {
    return true;
  }
  XmlPart xml(zip, *entry);
  for (XmlEvent event = xml.Next(); event != XmlEvent::kDone; event = xml.Next()) {
    if (event == XmlEvent::kFailed) {
      error = xml.Error();
      return false;
    }
    const XmlReader& reader = xml.Reader();
    if (event != XmlEvent::kStart || reader.LocalName() != "Relationship") {
      continue;
    }
    const auto id = reader.Attribute("Id");
    const auto type = reader.Attribute("Type");
    const auto target = reader.Attribute("Target");
    // An incomplete, overlong or external relationship is passed over, and does not fail the
    // package.
    if (!id || !type || !target || target->size() > kLongestTarget ||
        reader.Attribute("TargetMode") == "External") {
      continue;
    }
    if (found.size() >= kMostEntries) {
      error = {WorkbookProblem::kDamagedWorkbook, entry->name + ": too many relationships"};
      return false;
    }
    // Targets are relative to the folder of `part`, not to the _rels folder the entry stands in.
    found.push_back({std::string(*id), std::string(*type), ResolveTarget(part, *target)});
  }
  return true;
}

std::optional<std::string> FindXlsxWorkbookPart(ZipArchive& zip, WorkbookError& error) {
  const ZipEntry* types = zip.Find(kContentTypes);
  std::vector<Relationship> relationships;
  if (types == nullptr || !ReadRelationships(zip, "", relationships, error)) {
    // ReadRelationships sets its own error when it fails; a clear one means [Content_Types].xml
    // was missing.
    if (!error.Failed()) {
      error = {WorkbookProblem::kNotWorkbook, "a zip file with no workbook inside"};
    }
    return std::nullopt;
  }
  const auto main = std::ranges::find_if(relationships, [](const Relationship& relationship) {
    return IsRelationshipOf(relationship, "officeDocument");
  });
  // The target is looked up too, since a relationship may name an entry the zip does not have.
  if (main == relationships.end() || zip.Find(main->target) == nullptr) {
    error = {WorkbookProblem::kNotWorkbook, "an Office file with no main part"};
    return std::nullopt;
  }
  const std::optional<std::string> type = ContentTypeOf(zip, *types, main->target, error);
  if (error.Failed()) {
    return std::nullopt;
  }
  if (!type || !IsSpreadsheetType(*type)) {
    error = {WorkbookProblem::kNotWorkbook,
             "an Office file of type " + (type ? *type : std::string("unknown"))};
    return std::nullopt;
  }
  return main->target;
}
