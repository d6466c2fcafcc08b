#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

// Text and numbers as a page shows them. Numbers are written in one fixed way, whatever the
// locale of the machine, so that every system writes the same bytes.

// Outside text as it may stand as the content of an element: made safe as for a terminal
// (controls and invalid UTF-8 replaced), then each & and < that could start markup or a
// character reference written as a reference. The rest stays one byte a byte, so that text
// full of such characters does not swell the page.
std::string HtmlText(std::string_view text);
// Text that SafeText has already made safe, as HtmlText writes it.
std::string HtmlOfSafeText(std::string_view safe);

// At most `longest` characters of the text as HtmlText writes it, with "…" in place of the rest.
// Only the start of the text is read, so a text of any length costs the same.
std::string ShortHtmlText(std::string_view text, std::size_t longest);

// The character between the whole part and the decimals of a number.
enum class DecimalSign { kPoint, kComma };

// A number in the plain form "-1234567.5" (an optional minus, digits, an optional point and
// decimals) as a page shows it: the digits of the whole part grouped in threes with a narrow
// no-break space (U+202F), the decimal sign asked for, and the minus sign U+2212.
std::string PageNumber(std::string_view plain, DecimalSign sign);

// A number with `decimals` decimals in the plain form ("-1234567.5"), as markup and style take
// it, without a sign when it rounds to zero. None for a number that is not finite.
std::optional<std::string> PlainFixedText(double value, int decimals);

// A number with `decimals` decimals as a page shows it (PageNumber), without a sign when it
// rounds to zero (never "−0.00"). None for a number that is not finite.
std::optional<std::string> FixedText(double value, int decimals, DecimalSign sign);

// A whole number as a page shows it (PageNumber).
std::string WholeText(std::int64_t value);

// Whether the number as FixedText writes it is below zero, zero or above zero: a page colours and
// names a figure by what it shows, not by digits it does not show.
enum class ShownSign { kBelowZero, kZero, kAboveZero };
ShownSign SignOf(std::string_view shownNumber);

// An attribute of an element. Its value is page text written by the program itself: outside text
// never stands in an attribute.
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
