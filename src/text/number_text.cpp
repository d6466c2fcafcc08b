#include "text/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <istream>
#include <limits>

#include "text/characters.h"

namespace {

// Long enough for any int and for any float at six significant digits ("-1.17549e-38").
constexpr std::size_t kLongestNumber = 24;

// The precision of a stream that was never told otherwise.
constexpr int kDefaultPrecision = 6;

constexpr double kThousand = 1000.0;
// Below a million, whole numbers of thousandths come out in fixed form.
constexpr float kMillion = 1e6F;
constexpr std::int64_t kMaxSignificant = 999999;

void AppendDigits(std::string& text, std::int64_t value) {
  std::array<char, kLongestNumber> digits{};
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  text.append(digits.data(), static_cast<std::size_t>(result.ptr - digits.data()));
}

// A value that is a whole number of thousandths (2.5, 1250, 0.125) with at most six significant
// digits is written exactly by "%g", as its digits without trailing zeros; that common case is
// done here without the C library's general formatting. False for any other value.
bool AppendExactThousandths(std::string& text, float value) {
  if (!(std::fabs(value) < kMillion)) {
    return false;  // also infinities and NaN
  }
  // Exact: a float's 24 significant bits times 1000 fit in a double's 53.
  const double scaled = std::fabs(static_cast<double>(value)) * kThousand;
  if (scaled != std::trunc(scaled)) {
    return false;
  }
  const auto thousandths = static_cast<std::int64_t>(scaled);
  std::int64_t whole = thousandths / 1000;
  std::int64_t fraction = thousandths % 1000;
  std::int64_t fractionScale = fraction == 0 ? 1 : 1000;
  while (fraction != 0 && fraction % 10 == 0) {
    fraction /= 10;
    fractionScale /= 10;
  }
  // The digits kept after the point must leave the whole at six significant digits or fewer.
  if (whole != 0 && (whole * fractionScale) + fraction > kMaxSignificant) {
    return false;
  }
  if (std::signbit(value)) {
    text += '-';
  }
  AppendDigits(text, whole);
  if (fraction != 0) {
    text += '.';
    // Leading zeros of the fraction: 0.05 is 5 hundredths.
    for (std::int64_t scale = fractionScale / 10; scale > fraction; scale /= 10) {
      text += '0';
    }
    AppendDigits(text, fraction);
  }
  return true;
}

}  // namespace

void AppendNumber(std::string& text, int value) {
  AppendDigits(text, value);
}

void AppendNumber(std::string& text, float value) {
  if (AppendExactThousandths(text, value)) {
    return;
  }
  // What the stream itself does with a float: the double of the same value through "%.6g".
  std::array<char, kLongestNumber> digits{};
  const auto result =
      std::to_chars(digits.data(), digits.data() + digits.size(), static_cast<double>(value),
                    std::chars_format::general, kDefaultPrecision);
  text.append(digits.data(), static_cast<std::size_t>(result.ptr - digits.data()));
}

std::istream& ExtractInt(std::istream& in, int& value) {
  const std::istream::sentry ready(in);  // skips blanks; fails at the end of the input
  if (!ready) {
    return in;
  }
  using Traits = std::istream::traits_type;
  std::streambuf& buffer = *in.rdbuf();
  auto next = buffer.sgetc();
  const bool negative = Traits::eq_int_type(next, Traits::to_int_type('-'));
  if (negative || Traits::eq_int_type(next, Traits::to_int_type('+'))) {
    next = buffer.snextc();
  }
  // Magnitudes beyond an int's are only noted; the digits are still all taken.
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<int>::max()} + 1;
  std::int64_t magnitude = 0;
  bool anyDigit = false;
  while (!Traits::eq_int_type(next, Traits::eof())) {
    const char c = Traits::to_char_type(next);
    if (!IsDigit(c)) {
      break;
    }
    anyDigit = true;
    magnitude = std::min(magnitude * 10 + (c - '0'), kLimit + 1);
    next = buffer.snextc();
  }
  std::ios::iostate state =
      Traits::eq_int_type(next, Traits::eof()) ? std::ios::eofbit : std::ios::goodbit;
  if (!anyDigit) {
    value = 0;
    state |= std::ios::failbit;
  } else if (negative) {
    value = magnitude > kLimit ? std::numeric_limits<int>::min() : static_cast<int>(-magnitude);
    state |= magnitude > kLimit ? std::ios::failbit : std::ios::goodbit;
  } else {
    value = magnitude >= kLimit ? std::numeric_limits<int>::max() : static_cast<int>(magnitude);
    state |= magnitude >= kLimit ? std::ios::failbit : std::ios::goodbit;
  }
  in.setstate(state);
  return in;
}

namespace {

using Traits = std::istream::traits_type;

// The characters of a float as the stream collects them: an optional sign, then digits with at
// most one point, then "e" or "E" (once digits were seen) with an optional sign and digits.
std::string CollectFloat(std::streambuf& buffer, bool& reachedEnd) {
  std::string collected;
  auto next = buffer.sgetc();
  const auto at = [&next](char c) { return Traits::eq_int_type(next, Traits::to_int_type(c)); };
  if (at('+') || at('-')) {
    collected += Traits::to_char_type(next);
    next = buffer.snextc();
  }
  bool digits = false;
  bool point = false;
  bool exponent = false;
  while (!Traits::eq_int_type(next, Traits::eof())) {
    const char c = Traits::to_char_type(next);
    if (IsDigit(c)) {
      collected += c;
      digits = true;
    } else if (c == '.' && !point && !exponent) {
      collected += c;
      point = true;
    } else if ((c == 'e' || c == 'E') && !exponent && digits) {
      collected += 'e';
      exponent = true;
      next = buffer.snextc();
      if (!at('+') && !at('-')) {
        continue;  // the character after the "e" is looked at again
      }
      collected += Traits::to_char_type(next);
    } else {
      break;
    }
    next = buffer.snextc();
  }
  reachedEnd = Traits::eq_int_type(next, Traits::eof());
  return collected;
}

}  // namespace

std::istream& ExtractFloat(std::istream& in, float& value) {
  const std::istream::sentry ready(in);  // skips blanks; fails at the end of the input
  if (!ready) {
    return in;
  }
  bool reachedEnd = false;
  const std::string collected = CollectFloat(*in.rdbuf(), reachedEnd);
  std::ios::iostate state = reachedEnd ? std::ios::eofbit : std::ios::goodbit;
  // The "C" library's conversion in the "C" locale, the one the program always runs in.
  char* end = nullptr;
  const float converted = std::strtof(collected.c_str(), &end);
  constexpr float kLargest = std::numeric_limits<float>::max();
  if (end == collected.c_str() || *end != '\0') {
    value = 0.0F;
    state |= std::ios::failbit;
  } else if (std::isinf(converted)) {
    value = converted > 0 ? kLargest : -kLargest;
    state |= std::ios::failbit;
  } else {
    value = converted;
  }
  in.setstate(state);
  return in;
}
