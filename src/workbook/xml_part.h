#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "workbook/byte_source.h"
#include "workbook/workbook_problem.h"
#include "workbook/xml_reader.h"
#include "workbook/zip_archive.h"
#include "workbook/zip_entry_stream.h"

// One XML part of a workbook's zip, read as it is inflated.
class XmlPart {
 public:
  XmlPart(ZipArchive& zip, const ZipEntry& entry);

  // kStart, kEnd and kText as the reader gives them; kDone at the end; kFailed, with Error(), if
  // the entry cannot be opened or its XML breaks a rule.
  XmlEvent Next() { return reader_.Next(); }
  XmlReader& Reader() { return reader_; }
  [[nodiscard]] const WorkbookError& Error() const;

 private:
  WorkbookError opening_;
  std::unique_ptr<ZipEntryStream> stream_;
  TextSource nothing_{std::string_view()};
  XmlReader reader_;
};

// The value of the attribute whose name, without its prefix, is `local`, such as the "r:id" of a
// sheet (the prefix of a namespace is the writer's choice).
std::optional<std::string_view> AttributeByLocalName(const XmlReader& reader,
                                                     std::string_view local);

// The attribute as a whole number of at most `most`; none where it is missing or not one.
std::optional<std::uint64_t> WholeAttribute(const XmlReader& reader, std::string_view name,
                                            std::uint64_t most);
