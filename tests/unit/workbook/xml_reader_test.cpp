/*
 * Feeds small documents to XmlReader and compares the events it gives, or the problem it refuses
 * with. Most cases go through Trace, which runs Next() until the document is done or refused and
 * puts the outcome in one string; Refused() spells a refusal the same way, so both outcomes
 * compare alike. The later tests drive the reader by hand, to cut its input into single bytes and
 * to skip an element.
 */
#include "workbook/xml_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "workbook/byte_source.h"
#include "workbook/workbook_problem.h"

namespace {

// The events of a document in short: "<name a=v>", "</name>", "'text'", or the refusal.
std::string Trace(const std::string& document) {
  TextSource source(document);
  XmlReader reader(source, "part.xml");
  std::string trace;
  for (XmlEvent event = reader.Next(); event != XmlEvent::kDone; event = reader.Next()) {
    switch (event) {
      case XmlEvent::kStart:
        trace += "<" + std::string(reader.Name());
        for (const XmlAttribute& attribute : reader.Attributes()) {
          trace += " " + attribute.name + "=" + attribute.value;
        }
        trace += ">";
        break;
      case XmlEvent::kEnd: trace += "</" + std::string(reader.Name()) + ">"; break;
      case XmlEvent::kText: trace += "'" + std::string(reader.Text()) + "'"; break;
      case XmlEvent::kFailed:
        // A refusal replaces the trace gathered so far, so a case checks the problem but not how
        // far the reader came.
        return "refused " + std::to_string(static_cast<int>(reader.Error().problem));
      // The loop's condition stops at this event first; the label only keeps the switch complete.
      case XmlEvent::kDone: break;
    }
  }
  return trace;
}

std::string Refused(WorkbookProblem problem) {
  return "refused " + std::to_string(static_cast<int>(problem));
}

TEST(XmlReader, ReadsWhatWorkbooksUse) {
  // Some rules these pairs pin down: an empty element still gives an end event, and a prefix stays
  // part of the name. In an attribute a literal tab or CRLF becomes one space while &#10; stays a
  // line feed; in text CRLF and a lone CR become a line feed. CDATA is a text event of its own,
  // with &amp; left undecoded.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<a/>", "<a></a>"},
      {"\xEF\xBB\xBF<a x='1' y = \"2\"><b/>t</a>", "<a x=1 y=2><b></b>'t'</a>"},
      {"<x:c r=\"A1\"><x:v>3.85</x:v></x:c>", "<x:c r=A1><x:v>'3.85'</x:v></x:c>"},
      {"<a>&lt;&gt;&amp;&quot;&apos;&#65;&#x42;&#x1F404;</a>", "<a>'<>&\"'AB\xF0\x9F\x90\x84'</a>"},
      {"<a v=\"a&#10;b\tc\r\nd\"/>", "<a v=a\nb c d></a>"},
      {"<a>line\r\nend\rhere</a>", "<a>'line\nend\nhere'</a>"},
      {"<a><!-- a comment <b> --><?pi skipped?>x<![CDATA[<b>&amp;]]></a>", "<a>'x''<b>&amp;'</a>"},
      {"<a>\xC3\xA9\xE2\x82\xAC</a>", "<a>'\xC3\xA9\xE2\x82\xAC'</a>"},
  };
  for (const auto& [document, trace] : cases) {
    EXPECT_EQ(Trace(document), trace) << document;
  }
}

TEST(XmlReader, RefusesWhatBreaksARuleOrACap) {
  std::string nested;
  // The <= opens one element more than the cap, while the loop below nests exactly kDeepestXml, so
  // the two stand on either side of the limit.
  for (std::size_t level = 0; level <= kDeepestXml; ++level) {
    nested += "<a>";
  }
  std::string allowed;
  for (std::size_t level = 0; level < kDeepestXml; ++level) {
    allowed = "<a>" + allowed + "</a>";
  }
  // A refusal would start with "refuse" here, so six characters are enough to tell that the
  // deepest allowed document was read.
  EXPECT_EQ(Trace(allowed).substr(0, 6), "<a><a>");
  // The three kTooLong cases are one character over their caps. An entity that is not predefined
  // counts as damage even without a document type, whereas a document type is refused with its own
  // problem wherever it stands.
  const std::vector<std::pair<std::string, WorkbookProblem>> cases = {
      {"<!DOCTYPE a [<!ENTITY x \"y\">]><a>&x;</a>", WorkbookProblem::kDocumentType},
      {"<a><!DOCTYPE a></a>", WorkbookProblem::kDocumentType},
      {"<a>&x;</a>", WorkbookProblem::kDamagedXml},
      {nested, WorkbookProblem::kTooDeep},
      {"<" + std::string(kLongestXmlName + 1, 'n') + "/>", WorkbookProblem::kTooLong},
      {"<a v=\"" + std::string(kLongestXmlValue + 1, 'v') + "\"/>", WorkbookProblem::kTooLong},
      {"<a>" + std::string(kLongestXmlText + 1, 't') + "</a>", WorkbookProblem::kTooLong},
      {"<a>\x01</a>", WorkbookProblem::kDamagedXml},
      {"<a>&#0;</a>", WorkbookProblem::kDamagedXml},
      {"<a>&#xD800;</a>", WorkbookProblem::kDamagedXml},
      {"<a>&#x110000;</a>", WorkbookProblem::kDamagedXml},
      {"<a>\xEF\xBF\xBE</a>", WorkbookProblem::kDamagedXml},
      {"<a>\xE9t\xE9</a>", WorkbookProblem::kDamagedXml},
      {"<a>\xC3</a>", WorkbookProblem::kDamagedXml},
      {"<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>", WorkbookProblem::kDamagedXml},
      {"\xFF\xFE<\0a\0/\0>\0", WorkbookProblem::kDamagedXml},
      {"<a></b>", WorkbookProblem::kDamagedXml},
      {"<a>", WorkbookProblem::kDamagedXml},
      {"", WorkbookProblem::kDamagedXml},
      {"<a/><b/>", WorkbookProblem::kDamagedXml},
      {"text<a/>", WorkbookProblem::kDamagedXml},
      {"<a v=1/>", WorkbookProblem::kDamagedXml},
      {"<a v=\"<\"/>", WorkbookProblem::kDamagedXml},
      {"<a><!-- never ends</a>", WorkbookProblem::kDamagedXml},
      {"<a><![CDATA[never ends</a>", WorkbookProblem::kDamagedXml},
  };
  for (const auto& [document, problem] : cases) {
    EXPECT_EQ(Trace(document), Refused(problem)) << document.substr(0, 60);
  }
}

// A source that hands out one byte at a time: every token is cut across reads.
class ByteByByte final : public ByteSource {
 public:
  explicit ByteByByte(std::string text) : text_(std::move(text)) {}
  std::size_t Read(std::span<char> into) override {
    // Zero means the end of the text, or that there was no room to write; `failure_` is never set,
    // so the end does not look like a read error.
    if (at_ == text_.size() || into.empty()) {
      return 0;
    }
    into[0] = text_[at_++];
    return 1;
  }
  [[nodiscard]] const WorkbookError& Failure() const override { return failure_; }

 private:
  std::string text_;
  std::size_t at_ = 0;
  WorkbookError failure_;
};

TEST(XmlReader, ReadsTheSameWhateverPiecesItsSourceGives) {
  // The mix places an entity, a two-byte character, a comment, CDATA, a character reference and a
  // CRLF where a read boundary falls inside each.
  const std::string document =
      "<?xml version=\"1.0\"?><a b=\"&amp;\xC3\xA9\"><!--c--><![CDATA[d]]>e&#x1F404;\r\n</a>";
  ByteByByte source(document);
  XmlReader reader(source, "part.xml");
  std::string trace;
  for (XmlEvent event = reader.Next(); event != XmlEvent::kDone; event = reader.Next()) {
    ASSERT_NE(event, XmlEvent::kFailed) << reader.Error().detail;
    // Pieces are joined without marks, so the result stays the same if one run of text arrives as
    // several events. Attributes are not traced; here they only have to parse.
    trace += event == XmlEvent::kText ? std::string(reader.Text()) : std::string(reader.Name());
  }
  EXPECT_EQ(trace, "ade\xF0\x9F\x90\x84\na");
}

TEST(XmlReader, SkipsAnElementWithAllInside) {
  TextSource source("<a><skip><b><c/></b>text</skip><kept/></a>");
  XmlReader reader(source, "part.xml");
  // Two steps bring the reader to the start of <skip>, the element that SkipElement() then
  // consumes up to and including its end tag.
  ASSERT_EQ(reader.Next(), XmlEvent::kStart);
  ASSERT_EQ(reader.Next(), XmlEvent::kStart);
  EXPECT_TRUE(reader.SkipElement());
  ASSERT_EQ(reader.Next(), XmlEvent::kStart);
  EXPECT_EQ(reader.Name(), "kept");
  // Both <a> and <kept> are open. A depth of 3 would mean that the skipped element was never
  // closed in the reader's count.
  EXPECT_EQ(reader.Depth(), 2U);
}

}  // namespace
