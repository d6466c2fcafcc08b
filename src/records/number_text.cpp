#include "records/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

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
  text.append(digits.data(), result.ptr);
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
  text.append(digits.data(), result.ptr);
}
