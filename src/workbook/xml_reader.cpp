/*
 * Turns a byte source into XML events, one for each call of Next(), which hands over to
 * ReadMarkup() or ReadText() by the next unread byte. The parsing methods work on one buffer,
 * where at_ marks the next unread byte, and must call Ensure() or At() before they Peek(). Open
 * element names stand on a stack that end tags are matched against. The first failure is kept in
 * error_ and makes all later calls of Next() return kFailed. Names, attributes and text live in
 * members that later events overwrite, so a caller copies what it wants to keep.
 */
#include "workbook/xml_reader.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "text/characters.h"
#include "text/utf8.h"
#include "workbook/byte_source.h"
#include "workbook/workbook_problem.h"

namespace {

constexpr std::size_t kPiece = std::size_t{64} << 10U;
constexpr std::size_t kLongestReference = 12;  // "&#x0010FFFF;"
constexpr std::size_t kLongestDeclaration = 1024;

bool IsXmlSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsNameStart(char c) {
  // Bytes of 0x80 and above pass here unchecked, as parts of longer characters; ReadName() takes
  // them through ReadCharacter(), which checks the UTF-8.
  return IsLetter(c) || c == '_' || c == ':' || static_cast<unsigned char>(c) >= 0x80U;
}

bool IsNameCharacter(char c) {
  return IsNameStart(c) || IsDigit(c) || c == '-' || c == '.';
}

// The characters XML allows: tab, line feed, carriage return, and the rest from U+0020 on, less
// the surrogates and U+FFFE and U+FFFF.
bool IsXmlCharacter(char32_t c) {
  return c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c < kFirstSurrogate) ||
         (c > kLastSurrogate && c < 0xFFFE) || (c >= 0x10000 && c <= kLastCodePoint);
}

// Takes what stands between "&#" and ";": "x41" gives 4 * 16 + 1 = 65, the letter A, and so does
// "65".
std::optional<char32_t> CharacterReference(std::string_view digits) {
  unsigned base = 10;
  if (digits.starts_with('x')) {
    base = 16;
    digits.remove_prefix(1);
  }
  if (digits.empty()) {
    return std::nullopt;
  }
  char32_t value = 0;
  for (const char c : digits) {
    const char lower = LowerAscii(c);
    const unsigned digit = IsDigit(c) ? static_cast<unsigned>(c - '0')
                           : base == 16 && lower >= 'a' && lower <= 'f'
                               ? static_cast<unsigned>(lower - 'a' + 10)
                               : base;
    // Testing the value before it is multiplied keeps it from wrapping round in 32 bits, however
    // many digits follow. A last digit that takes it past the limit is caught by IsXmlCharacter().
    if (digit >= base || value > kLastCodePoint) {
      return std::nullopt;
    }
    value = value * base + digit;
  }
  return IsXmlCharacter(value) ? std::optional(value) : std::nullopt;
}

}  // namespace

XmlReader::XmlReader(ByteSource& source, std::string_view part) : source_(source), part_(part) {}

std::string_view XmlReader::LocalName() const {
  const std::size_t colon = name_.find(':');
  return colon == std::string::npos ? std::string_view(name_)
                                    : std::string_view(name_).substr(colon + 1);
}

std::string_view XmlReader::Prefix() const {
  const std::size_t colon = name_.find(':');
  return colon == std::string::npos ? std::string_view() : std::string_view(name_).substr(0, colon);
}

std::optional<std::string_view> XmlReader::Attribute(std::string_view name) const {
  const auto found = std::find_if(attributes_.begin(), attributes_.end(),
                                  [name](const XmlAttribute& a) { return a.name == name; });
  return found == attributes_.end() ? std::nullopt : std::optional<std::string_view>(found->value);
}

bool XmlReader::SkipElement() {
  // Needs at least one open element, or the subtraction wraps round. Started at depth 3, this
  // waits for an end that leaves 2; the end of a child leaves 3 or more and is read past.
  const std::size_t outside = open_.size() - 1;
  for (;;) {
    const XmlEvent event = Next();
    if (event == XmlEvent::kFailed || event == XmlEvent::kDone) {
      return false;
    }
    if (event == XmlEvent::kEnd && open_.size() == outside) {
      return true;
    }
  }
}

// Returns false so that a parsing method can fail and return in one statement. Only the first
// failure is recorded, so a source's read error is not replaced by the syntax error it leads to.
bool XmlReader::Fail(WorkbookProblem problem, std::string_view why) {
  if (!failed_) {
    failed_ = true;
    error_ = {problem,
              part_ + ", byte " + std::to_string(consumed_ + at_) + ": " + std::string(why)};
  }
  return false;
}

// Makes at least `count` unread bytes stand in the buffer, unless the source ends first.
bool XmlReader::Ensure(std::size_t count) {
  if (buffer_.size() - at_ >= count) {
    return true;
  }
  // Dropping the bytes already read keeps the buffer small, but it moves the rest: a view into
  // buffer_ must be taken after Ensure(), not before. The sum consumed_ + at_ stays the same, so
  // positions in the source still hold.
  buffer_.erase(0, at_);
  consumed_ += at_;
  at_ = 0;
  while (buffer_.size() < count && !sourceEnded_) {
    const std::size_t kept = buffer_.size();
    buffer_.resize(kept + kPiece);
    const std::size_t got = source_.Read(std::span(buffer_).subspan(kept));
    buffer_.resize(kept + got);
    // A read of no bytes is the end of the source or its failure, and the source is not asked
    // again.
    if (got == 0) {
      sourceEnded_ = true;
      if (source_.Failure().Failed() && !failed_) {
        failed_ = true;
        error_ = source_.Failure();
      }
    }
  }
  return buffer_.size() >= count;
}

// Looks ahead without consuming. Where fewer bytes are left than asked for, the answer is false.
bool XmlReader::At(std::string_view bytes) {
  return Ensure(bytes.size()) && std::string_view(buffer_).substr(at_).starts_with(bytes);
}

XmlEvent XmlReader::Next() {
  if (failed_) {
    return XmlEvent::kFailed;
  }
  if (!started_) {
    started_ = true;
    if (At("\xEF\xBB\xBF")) {  // a byte order mark, which UTF-8 allows
      at_ = documentStart_ = 3;
    }
  }
  // "<a/>" is given as two events: kStart with the element still open, then kEnd from here,
  // without reading a byte.
  if (endPending_) {
    endPending_ = false;
    name_ = std::move(open_.back());
    open_.pop_back();
    return XmlEvent::kEnd;
  }
  for (;;) {
    if (!Ensure(1)) {
      if (failed_) {
        return XmlEvent::kFailed;
      }
      // An empty document, or one of comments alone, fails too, as no root was seen.
      if (!open_.empty() || !rootSeen_) {
        Fail(WorkbookProblem::kDamagedXml, "the document ends before its elements do");
        return XmlEvent::kFailed;
      }
      return XmlEvent::kDone;
    }
    // From these two methods kDone means that there was nothing to report, as after a comment, and
    // the loop goes on.
    const XmlEvent event = Peek() == '<' ? ReadMarkup() : ReadText();
    // The source can fail during a look ahead even though the event itself was read whole, so the
    // flag is tested before the event is given out.
    if (failed_) {
      return XmlEvent::kFailed;
    }
    if (event != XmlEvent::kDone) {
      return event;
    }
  }
}

// Text up to the next markup; kDone (read on) where it is only white space outside the root.
XmlEvent XmlReader::ReadText() {
  text_.clear();
  while (Ensure(1) && Peek() != '<') {
    // Tested before each character, so a text of exactly the limit passes if markup follows it.
    if (text_.size() >= kLongestXmlText) {
      Fail(WorkbookProblem::kTooLong, "a text longer than 1 MiB");
      return XmlEvent::kFailed;
    }
    const bool read = Peek() == '&' ? ReadReference(text_) : ReadCharacter(text_);
    if (!read) {
      return XmlEvent::kFailed;
    }
  }
  // Inside an element white space is given as text too. A comment splits a text: "a<!-- -->b"
  // comes as two pieces, which the caller has to join.
  if (!open_.empty()) {
    return XmlEvent::kText;
  }
  if (!std::ranges::all_of(text_, IsXmlSpace)) {
    Fail(WorkbookProblem::kDamagedXml, "text outside the document's element");
    return XmlEvent::kFailed;
  }
  return XmlEvent::kDone;
}

XmlEvent XmlReader::ReadMarkup() {
  // The order matters: "<!" would also match a comment, CDATA or a document type, and "<?" an XML
  // declaration, so the longer openings are tried first.
  if (At("<!--")) {
    SkipUntil("-->");
  } else if (At("<![CDATA[")) {
    if (open_.empty()) {
      Fail(WorkbookProblem::kDamagedXml, "a CDATA section outside the document's element");
      return XmlEvent::kFailed;
    }
    return ReadCdata() ? XmlEvent::kText : XmlEvent::kFailed;
  } else if (At("<!DOCTYPE")) {
    Fail(WorkbookProblem::kDocumentType, "a document type declaration");
  } else if (At("<!")) {
    Fail(WorkbookProblem::kDamagedXml, "a declaration that is not XML's");
  } else if (At("<?xml") && consumed_ + at_ == documentStart_) {
    ReadDeclaration();
  } else if (At("<?")) {
    SkipUntil("?>");
  } else if (At("</")) {
    return ReadEndTag() ? XmlEvent::kEnd : XmlEvent::kFailed;
  } else {
    return ReadStartTag() ? XmlEvent::kStart : XmlEvent::kFailed;
  }
  // The branches that give no event of their own end here, so their failures are picked up from
  // the flag.
  return failed_ ? XmlEvent::kFailed : XmlEvent::kDone;
}

bool XmlReader::SkipUntil(std::string_view end) {
  while (!At(end)) {
    if (!Ensure(1)) {
      return Fail(WorkbookProblem::kDamagedXml, "a comment or instruction that never ends");
    }
    ++at_;
  }
  at_ += end.size();
  return true;
}

// The XML declaration: the encoding, if it names one, must be UTF-8.
bool XmlReader::ReadDeclaration() {
  std::string declaration;
  while (!At("?>")) {
    if (!Ensure(1) || declaration.size() > kLongestDeclaration) {
      return Fail(WorkbookProblem::kDamagedXml, "an XML declaration that never ends");
    }
    declaration += buffer_[at_++];
  }
  at_ += 2;
  // Lower case makes "UTF-8" and "utf-8" equal. A declaration that names no encoding passes, UTF-8
  // being XML's default.
  const std::string lower = LowerAscii(declaration);
  const std::size_t encoding = lower.find("encoding");
  if (encoding != std::string::npos && lower.find("utf-8", encoding) == std::string::npos) {
    return Fail(WorkbookProblem::kDamagedXml, "an encoding other than UTF-8");
  }
  return true;
}

bool XmlReader::ReadCdata() {
  at_ += std::string_view("<![CDATA[").size();
  text_.clear();
  while (!At("]]>")) {
    if (!Ensure(1)) {
      return Fail(WorkbookProblem::kDamagedXml, "a CDATA section that never ends");
    }
    if (text_.size() >= kLongestXmlText) {
      return Fail(WorkbookProblem::kTooLong, "a text longer than 1 MiB");
    }
    // References are not decoded here: "&amp;" in a CDATA section stays five characters.
    if (!ReadCharacter(text_)) {
      return false;
    }
  }
  at_ += 3;
  return true;
}

bool XmlReader::ReadStartTag() {
  ++at_;
  // Tested before the element is pushed, so 64 may be open and the 65th is refused.
  if (open_.size() >= kDeepestXml) {
    return Fail(WorkbookProblem::kTooDeep, "elements nested more than 64 deep");
  }
  // Nothing open after a root was seen means that the root has ended.
  if (open_.empty() && rootSeen_) {
    return Fail(WorkbookProblem::kDamagedXml, "a second document element");
  }
  if (!ReadName(name_)) {
    return false;
  }
  attributes_.clear();
  for (;;) {
    SkipSpace();
    if (!Ensure(1)) {
      return Fail(WorkbookProblem::kDamagedXml, "a start tag that never ends");
    }
    // A '/' without '>' after it falls through to ReadAttribute(), which fails because no name
    // starts with it.
    if (Peek() == '>' || At("/>")) {
      endPending_ = Peek() == '/';
      at_ += endPending_ ? 2 : 1;
      rootSeen_ = true;
      // An empty element is pushed as well, since Next() takes its name from the stack when it
      // gives the pending end.
      open_.push_back(name_);
      return true;
    }
    if (attributes_.size() >= kMostXmlAttributes) {
      return Fail(WorkbookProblem::kTooLong, "an element with more than 256 attributes");
    }
    if (!ReadAttribute()) {
      return false;
    }
  }
}

bool XmlReader::ReadAttribute() {
  XmlAttribute& attribute = attributes_.emplace_back();
  if (!ReadName(attribute.name)) {
    return false;
  }
  SkipSpace();
  if (!Ensure(1) || Peek() != '=') {
    return Fail(WorkbookProblem::kDamagedXml, "an attribute without a value");
  }
  ++at_;
  SkipSpace();
  return ReadValue(attribute.value);
}

// A quoted attribute value, its white space characters each read as a space (XML's
// normalisation; a carriage return and line feed count as one).
bool XmlReader::ReadValue(std::string& into) {
  if (!Ensure(1) || (Peek() != '"' && Peek() != '\'')) {
    return Fail(WorkbookProblem::kDamagedXml, "an attribute value without quotes");
  }
  const char quote = buffer_[at_++];
  for (;;) {
    if (!Ensure(1)) {
      return Fail(WorkbookProblem::kDamagedXml, "an attribute value that never ends");
    }
    const char c = Peek();
    // Only the quote that opened the value ends it, so "it's" can stand in double quotes.
    if (c == quote) {
      ++at_;
      return true;
    }
    if (into.size() >= kLongestXmlValue) {
      return Fail(WorkbookProblem::kTooLong, "an attribute value longer than 64 KiB");
    }
    if (c == '<') {
      return Fail(WorkbookProblem::kDamagedXml, "a '<' inside an attribute value");
    }
    // This has to come before ReadCharacter(), which would keep a line end as a line feed. White
    // space written as a reference, such as "&#10;", goes through ReadReference() and is not
    // turned into a space.
    if (c == '\t' || c == '\n' || c == '\r') {
      at_ += At("\r\n") ? 2U : 1U;
      into += ' ';
    } else if (!(c == '&' ? ReadReference(into) : ReadCharacter(into))) {
      return false;
    }
  }
}

bool XmlReader::ReadEndTag() {
  at_ += 2;
  std::string name;
  if (!ReadName(name)) {
    return false;
  }
  SkipSpace();
  if (!Ensure(1) || Peek() != '>') {
    return Fail(WorkbookProblem::kDamagedXml, "an end tag that never ends");
  }
  ++at_;
  // The names are compared as written, prefix included: "x:c" is not ended by "c".
  if (open_.empty() || open_.back() != name) {
    return Fail(WorkbookProblem::kDamagedXml, "an end tag that matches no start tag");
  }
  open_.pop_back();
  name_ = std::move(name);
  return true;
}

bool XmlReader::ReadName(std::string& name) {
  name.clear();
  if (!Ensure(1) || !IsNameStart(Peek())) {
    return Fail(WorkbookProblem::kDamagedXml, "a name expected");
  }
  while (Ensure(1) && IsNameCharacter(Peek())) {
    if (name.size() >= kLongestXmlName) {
      return Fail(WorkbookProblem::kTooLong, "a name longer than 256 bytes");
    }
    if (!ReadCharacter(name)) {
      return false;
    }
  }
  return true;
}

// Stops quietly at the end of the source; the callers test for that themselves.
void XmlReader::SkipSpace() {
  while (Ensure(1) && IsXmlSpace(Peek())) {
    ++at_;
  }
}

// One character, checked, appended as it is; a carriage return (with a line feed after it, or
// alone) is read as one line feed, as XML reads line ends.
bool XmlReader::ReadCharacter(std::string& into) {
  const char c = Peek();
  if (c == '\r') {
    at_ += At("\r\n") ? 2U : 1U;
    into += '\n';
    return true;
  }
  if (static_cast<unsigned char>(c) < 0x80U) {
    if (!IsXmlCharacter(static_cast<unsigned char>(c))) {
      return Fail(WorkbookProblem::kDamagedXml, "a control character that XML forbids");
    }
    into += c;
    ++at_;
    return true;
  }
  // A character takes up to four bytes and may be split between two reads. The result is ignored
  // because fewer may be left at the document's end, and NextCodePoint() then judges what there
  // is.
  Ensure(4);
  const std::string_view rest = std::string_view(buffer_).substr(at_, 4);
  std::size_t length = 0;
  const std::optional<char32_t> codePoint = NextCodePoint(rest, length);
  if (!codePoint || !IsXmlCharacter(*codePoint)) {
    return Fail(WorkbookProblem::kDamagedXml,
                "bytes that are not UTF-8 or a character XML forbids");
  }
  into += rest.substr(0, length);
  at_ += length;
  return true;
}

bool XmlReader::ReadReference(std::string& into) {
  // The document may end sooner than this, so the search for ';' decides, not the result. The
  // bounded view keeps a stray '&' from being searched for through the whole text.
  Ensure(kLongestReference);
  const std::string_view rest = std::string_view(buffer_).substr(at_ + 1, kLongestReference);
  const std::size_t end = rest.find(';');
  if (end == std::string_view::npos) {
    return Fail(WorkbookProblem::kDamagedXml, "an '&' that starts no reference");
  }
  const std::string_view name = rest.substr(0, end);
  static constexpr std::array<std::pair<std::string_view, char>, 5> kPredefined = {
      {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}}};
  const auto* predefined =
      std::ranges::find(kPredefined, name, &std::pair<std::string_view, char>::first);
  if (predefined != kPredefined.end()) {
    // The decoded character goes straight into the text and is not parsed again, so "&lt;" never
    // starts markup.
    into += predefined->second;
  } else if (name.starts_with('#')) {
    const std::optional<char32_t> codePoint = CharacterReference(name.substr(1));
    if (!codePoint) {
      return Fail(WorkbookProblem::kDamagedXml, "a character reference XML forbids");
    }
    AppendUtf8(into, *codePoint);
  } else {
    return Fail(WorkbookProblem::kDamagedXml, "a reference to an entity never declared");
  }
  // Steps over the '&', the name and the ';': for "&lt;" `end` is 2 and 4 bytes are passed.
  at_ += end + 2;
  return true;
}
