#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/byte_source.h"
#include "workbook/workbook_problem.h"

// What the XML reader met next.
enum class XmlEvent { kStart, kEnd, kText, kDone, kFailed };

struct XmlAttribute {
  std::string name;
  std::string value;
};

// Far above what a workbook needs, so that only a hostile or broken part meets them.
inline constexpr std::size_t kDeepestXml = 64;
inline constexpr std::size_t kLongestXmlName = 256;
inline constexpr std::size_t kLongestXmlValue = std::size_t{64} << 10U;
inline constexpr std::size_t kLongestXmlText = std::size_t{1} << 20U;
inline constexpr std::size_t kMostXmlAttributes = 256;

// A pull reader of the XML that workbooks use, reading its source in pieces so that its memory
// stays bounded whatever the document's size: elements with their attributes, text (CDATA
// sections included) with the five predefined entities and character references decoded, names
// as written ("table:table-cell"; prefixes are not resolved). Comments and processing instructions
// are skipped. A document type declaration is refused, so that no entity can ever expand; so are
// nesting past kDeepestXml, names, values and text pieces past their caps, characters XML forbids,
// bytes that are not UTF-8, and anything not well formed.
class XmlReader {
 public:
  // `part` names the document in error details.
  XmlReader(ByteSource& source, std::string_view part);

  XmlEvent Next();
  // The element's name as written, at kStart and kEnd.
  [[nodiscard]] std::string_view Name() const { return name_; }
  // The name without its prefix: "c" of "x:c".
  [[nodiscard]] std::string_view LocalName() const;
  [[nodiscard]] std::string_view Prefix() const;
  // The attributes of the element started, at kStart.
  [[nodiscard]] const std::vector<XmlAttribute>& Attributes() const { return attributes_; }
  [[nodiscard]] std::optional<std::string_view> Attribute(std::string_view name) const;
  // A piece of text, at kText: all of it between two pieces of markup.
  [[nodiscard]] std::string_view Text() const { return text_; }
  // The elements open: at kStart, the one started counts; at kEnd, the one ended no longer does.
  [[nodiscard]] std::size_t Depth() const { return open_.size(); }
  // After kStart: reads past the element's end. False on failure.
  bool SkipElement();
  [[nodiscard]] const WorkbookError& Error() const { return error_; }

 private:
  bool Ensure(std::size_t count);
  [[nodiscard]] bool At(std::string_view bytes);
  [[nodiscard]] char Peek() const { return buffer_[at_]; }
  bool Fail(WorkbookProblem problem, std::string_view why);

  XmlEvent ReadMarkup();
  XmlEvent ReadText();
  bool ReadStartTag();
  bool ReadAttribute();
  bool ReadEndTag();
  bool ReadCdata();
  bool SkipUntil(std::string_view end);
  bool ReadDeclaration();
  bool ReadName(std::string& name);
  bool ReadCharacter(std::string& into);
  bool ReadReference(std::string& into);
  bool ReadValue(std::string& into);
  void SkipSpace();

  ByteSource& source_;
  std::string part_;
  std::string buffer_;
  std::size_t at_ = 0;
  std::uint64_t consumed_ = 0;  // bytes of the source before the buffer's start
  bool sourceEnded_ = false;
  bool started_ = false;
  std::size_t documentStart_ = 0;  // past a byte order mark
  bool failed_ = false;
  bool endPending_ = false;  // an empty element's end, given at the next call
  bool rootSeen_ = false;
  std::vector<std::string> open_;
  std::string name_;
  std::vector<XmlAttribute> attributes_;
  std::string text_;
  WorkbookError error_;
};
