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

#include "text/safe_text.h"
#include "text/utf8.h"

namespace {

void AppendEscaped(std::string& html, std::string_view safe) {
  for (const char c : safe) {
    switch (c) {
      case '&': html += "&amp;"; break;
      case '<': html += "&lt;"; break;
      case '>': html += "&gt;"; break;
      case '"': html += "&quot;"; break;
      case '\'': html += "&#39;"; break;
      default: html += c; break;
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
  std::string html;
  AppendEscaped(html, SafeText(text));
  return html;
}

std::string ShortHtmlText(std::string_view text, std::size_t longest) {
  const std::string safe = SafeText(text);
  const std::string_view shown = FirstCharacters(safe, longest);
  std::string html;
  AppendEscaped(html, shown);
  if (shown.size() < safe.size()) {
    html += "…";
  }
  return html;
}

std::optional<std::string> FixedText(double value, int decimals) {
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
  std::string text(buffer.data(), end);
  // A value that rounds to zero has no sign.
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) {
    text.erase(0, 1);
  }
  return text;
}

std::string WholeText(std::int64_t value) {
  std::array<char, 24> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return {buffer.data(), result.ptr};
}
