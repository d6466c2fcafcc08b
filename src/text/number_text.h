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

// Why a text is no whole number of a type: it is not one, or one beyond the type's range.
enum class NotWhole { kNotANumber, kOutOfRange };

// The whole of `text` as a whole number of that type, in plain decimal (a minus only for a signed
// type); none for anything else, an empty text, or a number out of the type's range. `why`, where
// given, is then told which of the two it was.
template <typename Number>
inline std::optional<Number> WholeFromText(std::string_view text, NotWhole* why = nullptr) {
  if (text.empty()) {
    if (why != nullptr) {
      *why = NotWhole::kNotANumber;
    }
    return std::nullopt;
  }
  Number value = 0;
  const char* const last = text.data() + text.size();
  const auto [end, error] = std::from_chars(text.data(), last, value);
  if (error == std::errc() && end == last) {
    return value;
  }
  if (why != nullptr) {
    *why = error == std::errc::result_out_of_range && end == last ? NotWhole::kOutOfRange
                                                                  : NotWhole::kNotANumber;
  }
  return std::nullopt;
}
