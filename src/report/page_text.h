#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

// Text and numbers as a page shows them. Numbers are written in one fixed way, whatever the
// locale of the machine, so that every system writes the same bytes.

// Outside text as it may stand in an HTML page, in an element or an attribute: made safe as for
// a terminal (controls and invalid UTF-8 replaced), then & < > " ' written as references.
std::string HtmlText(std::string_view text);

// At most `longest` characters of the text as HtmlText writes it, with "…" in place of the rest.
std::string ShortHtmlText(std::string_view text, std::size_t longest);

// A number with `decimals` decimals and a minus sign when it is below zero (never "-0.00"); no
// thousands separators. None for a number that is not finite.
std::optional<std::string> FixedText(double value, int decimals);

// A whole number in plain decimal.
std::string WholeText(std::int64_t value);

// An attribute of an element; its value is page text already (escaped where it comes from outside).
struct Attribute {
  std::string_view name;
  std::string value;
};

// <name a="v" ...>, and <name a="v" .../> for an element without content.
std::string StartTag(std::string_view name, std::initializer_list<Attribute> attributes);
std::string EmptyElement(std::string_view name, std::initializer_list<Attribute> attributes);

// <name a="v" ...>content</name>, the content being page text already.
std::string Element(std::string_view name, std::initializer_list<Attribute> attributes,
                    std::string_view content);
