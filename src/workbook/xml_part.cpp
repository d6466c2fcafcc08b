/*
 * Ties a zip entry's inflating stream to an XML reader and adds two lookups on the attributes of
 * the element last started. The views AttributeByLocalName returns point into the reader, so they
 * hold only until it reads the next start tag.
 */
#include "workbook/xml_part.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "text/number_text.h"
#include "workbook/workbook_problem.h"
#include "workbook/xml_reader.h"
#include "workbook/zip_archive.h"

XmlPart::XmlPart(ZipArchive& zip, const ZipEntry& entry)
    : stream_(zip.OpenEntry(entry, opening_)),
      reader_(stream_ ? static_cast<ByteSource&>(*stream_) : nothing_, entry.name) {}

const WorkbookError& XmlPart::Error() const {
  // The opening error comes first, since the reader would report only an empty document.
  return opening_.Failed() ? opening_ : reader_.Error();
}

std::optional<std::string_view> AttributeByLocalName(const XmlReader& reader,
                                                     std::string_view local) {
  for (const XmlAttribute& attribute : reader.Attributes()) {
    const std::size_t colon = attribute.name.find(':');
    // A name without a colon is passed over: for "id", "r:id" matches and a plain "id" does not.
    if (colon != std::string::npos && std::string_view(attribute.name).substr(colon + 1) == local) {
      return attribute.value;
    }
  }
  return std::nullopt;
}

std::optional<std::uint64_t> WholeAttribute(const XmlReader& reader, std::string_view name,
                                            std::uint64_t most) {
  const std::optional<std::string_view> text = reader.Attribute(name);
  if (!text) {
    return std::nullopt;
  }
  const std::optional<std::uint64_t> value = WholeFromText<std::uint64_t>(*text);
  // The limit is inclusive: with `most` 10, "10" gives 10 and "11" gives none.
  return value && *value <= most ? value : std::nullopt;
}
