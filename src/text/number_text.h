#pragma once

#include <charconv>
#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

// Numbers in the form the console and the files have always shown them, which is the form of
// the standard stream with its default settings: an int in plain decimal, a float with six
// significant digits in the shorter of the fixed and exponent forms ("%g"). Building text this
// way costs a fraction of the stream's formatting.
void AppendNumber(std::string& text, int value);
void AppendNumber(std::string& text, float value);

// The longest text AppendNumber writes: "-2147483648" for an int, "-1.17549e-38" for a float.
inline constexpr std::size_t kLongestNumberText = 12;

// Reads an int exactly as `in >> value` does (blanks skipped, an optional sign, decimal digits;
// no digits or a number out of range fail, the latter giving the nearest limit; the stream's
// state bits likewise), without the stream's locale machinery for every number.
std::istream& ExtractInt(std::istream& in, int& value);
// The same for a float: the characters the stream would take (sign, digits, one point, an
// exponent) converted as it converts them; a number beyond a float's range gives the largest
// float of its sign and fails.
std::istream& ExtractFloat(std::istream& in, float& value);

// The whole of `text` as a whole number of that type, in plain decimal (a minus only for a signed
// type); none for anything else, an empty text, or a number out of the type's range.
template <typename Number>
std::optional<Number> WholeFromText(std::string_view text) {
  Number value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}
