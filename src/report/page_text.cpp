#include "report/page_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "text/characters.h"
#include "text/safe_text.h"
#include "text/utf8.h"

namespace {

constexpr std::string_view kMinusSign = "\u2212";
constexpr std::string_view kDigitGroupSpace = "\u202F";

// "&" followed by a letter, a digit or "#" would start a character reference; "<" followed by a
// letter, "/", "!" or "?" would start markup. Anywhere else, a parser takes them as they are. At
// the end of the text the next character is not known, so they are written as references there.
bool StartsMarkup(char c, std::string_view after) {
  if (after.empty()) {
    return c == '&' || c == '<';
  }
  const char next = after.front();
  if (c == '&') {
    return IsLetter(next) || IsDigit(next) || next == '#';
  }
  if (c == '<') {
    return IsLetter(next) || next == '/' || next == '!' || next == '?';
  }
  return false;
}

void AppendEscaped(std::string& html, std::string_view safe) {
  for (std::size_t at = 0; at < safe.size(); ++at) {
    const char c = safe[at];
    if (!StartsMarkup(c, safe.substr(at + 1))) {
      html += c;
    } else {
      html += c == '&' ? "&amp;" : "&lt;";
    }
  }
}

std::string TagWithAttributes(std::string_view name, std::initializer_list<Attribute> attributes,
                              std::string_view end) {
  std::string tag = "<" + std::string(name);
  for (const Attribute& attribute : attributes) {
    tag += ' ';
    tag += attribute.name;
    tag += "=\"";
    tag += attribute.value;
    tag += '"';
  }
  return tag + std::string(end);
}

// The digits, grouped in threes from the right.
void AppendGrouped(std::string& text, std::string_view digits) {
  for (std::size_t at = 0; at < digits.size(); ++at) {
    if (at > 0 && (digits.size() - at) % 3 == 0) {
      text += kDigitGroupSpace;
    }
    text += digits[at];
  }
}

}  // namespace

std::string StartTag(std::string_view name, std::initializer_list<Attribute> attributes) {
  return TagWithAttributes(name, attributes, ">");
}

std::string EmptyElement(std::string_view name, std::initializer_list<Attribute> attributes) {
  return TagWithAttributes(name, attributes, "/>");
}

std::string Element(std::string_view name, std::initializer_list<Attribute> attributes,
                    std::string_view content) {
  return StartTag(name, attributes) + std::string(content) + "</" + std::string(name) + ">";
}

std::string HtmlText(std::string_view text) {
  return HtmlOfSafeText(SafeText(text));
}

std::string HtmlOfSafeText(std::string_view safe) {
  std::string html;
  AppendEscaped(html, safe);
  return html;
}

std::string ShortHtmlText(std::string_view text, std::size_t longest) {
  // Enough bytes for `longest` characters and one more, whatever they are: a character takes at
  // most four bytes, and a byte that is not part of one becomes one character.
  const std::string_view start = text.substr(0, (longest + 1) * 4);
  const std::string safe = SafeText(start);
  const std::string_view shown = FirstCharacters(safe, longest);
  std::string html;
  AppendEscaped(html, shown);
  if (shown.size() < safe.size() || start.size() < text.size()) {
    html += "…";
  }
  return html;
}

std::string PageNumber(std::string_view plain, DecimalSign sign) {
  std::string text;
  if (plain.starts_with('-')) {
    text += kMinusSign;
    plain.remove_prefix(1);
  }
  const std::size_t point = plain.find('.');
  AppendGrouped(text, plain.substr(0, point));
  if (point != std::string_view::npos) {
    text += sign == DecimalSign::kComma ? ',' : '.';
    text += plain.substr(point + 1);
  }
  return text;
}

std::optional<std::string> PlainFixedText(double value, int decimals) {
  if (!std::isfinite(value)) {
    return std::nullopt;
  }
  // Room for the 309 digits of the largest double, its sign, point and decimals.
  std::array<char, 400> buffer{};
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                          std::chars_format::fixed, decimals);
  if (error != std::errc()) {
    return std::nullopt;
  }
  std::string_view plain(buffer.data(), end);
  // A value that rounds to zero has no sign.
  if (plain.front() == '-' && plain.find_first_not_of("-0.") == std::string_view::npos) {
    plain.remove_prefix(1);
  }
  return std::string(plain);
}

std::optional<std::string> FixedText(double value, int decimals, DecimalSign sign) {
  std::optional<std::string> plain = PlainFixedText(value, decimals);
  return plain ? std::optional<std::string>(PageNumber(*plain, sign)) : std::nullopt;
}

std::string WholeText(std::int64_t value) {
  std::array<char, 24> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return PageNumber({buffer.data(), result.ptr}, DecimalSign::kPoint);
}

ShownSign SignOf(std::string_view shownNumber) {
  if (shownNumber.starts_with(kMinusSign)) {
    return ShownSign::kBelowZero;
  }
  for (const char c : shownNumber) {
    if (c >= '1' && c <= '9') {
      return ShownSign::kAboveZero;
    }
  }
  return ShownSign::kZero;
}
