// Feeds the fuzzer's bytes to the XML reader as a document and walks all its events. The caps
// hold for every event, and a document read to its end closes every element it opened.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "workbook/byte_source.h"
#include "workbook/xml_reader.h"

namespace {

void Require(bool holds) {
  if (!holds) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TextSource source(std::string_view(reinterpret_cast<const char*>(data), size));  // NOLINT
  XmlReader reader(source, "fuzz.xml");
  std::size_t opened = 0;
  for (XmlEvent event = reader.Next(); event != XmlEvent::kFailed; event = reader.Next()) {
    Require(reader.Depth() <= kDeepestXml);
    if (event == XmlEvent::kDone) {
      Require(opened == 0);
      break;
    }
    if (event == XmlEvent::kStart) {
      ++opened;
      Require(!reader.Name().empty() && reader.Name().size() <= kLongestXmlName);
      Require(reader.Attributes().size() <= kMostXmlAttributes);
      for (const XmlAttribute& attribute : reader.Attributes()) {
        Require(attribute.value.size() <= kLongestXmlValue);
      }
    } else if (event == XmlEvent::kEnd) {
      Require(opened-- > 0);
    } else {
      Require(reader.Text().size() <= kLongestXmlText + 4);
    }
  }
  return 0;
}
