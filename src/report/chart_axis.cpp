#include "report/chart_axis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "report/page_text.h"
#include "text/utf8.h"

namespace {

// The smallest step is a cent: 1 times ten to the power -2.
constexpr int kSmallestPower = -2;
// A quotient this close to a whole number is taken as one: 0.4 / 0.1 is 4.000000000000001.
constexpr double kNearlyWhole = 1e-9;

// A step of the axis: `multiple` (1, 2 or 5) times ten to the power `power`.
struct Step {
  std::int64_t multiple = 1;
  int power = 0;
  [[nodiscard]] double Size() const { return static_cast<double>(multiple) * std::pow(10, power); }
};

// The ticks as whole multiples of the step, from `first` to `last`.
struct TickRange {
  std::int64_t first = 0;
  std::int64_t last = 0;
};

TickRange RangeFor(double lowest, double highest, const Step& step) {
  const double size = step.Size();
  return {static_cast<std::int64_t>(std::floor((lowest / size) + kNearlyWhole)),
          static_cast<std::int64_t>(std::ceil((highest / size) - kNearlyWhole))};
}

// The smallest round step that covers the range in at most `mostSteps` steps.
Step StepFor(double lowest, double highest, int mostSteps) {
  const double rough = (highest - lowest) / mostSteps;
  int power = std::max(kSmallestPower, static_cast<int>(std::floor(std::log10(rough))) - 1);
  for (;; ++power) {
    for (const std::int64_t multiple : {1, 2, 5}) {
      const Step step{multiple, power};
      const TickRange range = RangeFor(lowest, highest, step);
      if (range.last - range.first <= mostSteps) {
        return step;
      }
    }
  }
}

// The digits of a whole number above zero.
std::string Digits(std::int64_t whole) {
  return std::to_string(whole);
}

// `coefficient` times ten to the power `power`, in the plain form PageNumber reads.
std::string PlainAmount(std::int64_t coefficient, int power) {
  const std::string sign = coefficient < 0 ? "-" : "";
  std::string digits = Digits(coefficient < 0 ? -coefficient : coefficient);
  if (power >= 0) {
    return coefficient == 0 ? "0"
                            : sign + digits + std::string(static_cast<std::size_t>(power), '0');
  }
  const auto decimals = static_cast<std::size_t>(-power);
  if (digits.size() <= decimals) {
    digits.insert(0, decimals + 1 - digits.size(), '0');
  }
  digits.insert(digits.size() - decimals, ".");
  return (coefficient == 0 ? "" : sign) + digits;
}

std::string Superscript(int exponent) {
  constexpr std::array<std::string_view, 10> kDigits = {"⁰", "¹", "²", "³", "⁴",
                                                        "⁵", "⁶", "⁷", "⁸", "⁹"};
  std::string text = exponent < 0 ? "⁻" : "";
  for (const char digit : Digits(exponent < 0 ? -std::int64_t{exponent} : exponent)) {
    text += kDigits.at(static_cast<std::size_t>(digit - '0'));
  }
  return text;
}

// 1.5 × 10³⁸: the first digit, the others after the point without trailing zeros.
std::string ShortAmount(std::int64_t coefficient, int power, DecimalSign sign) {
  if (coefficient == 0) {
    return "0";
  }
  const std::string digits = Digits(coefficient < 0 ? -coefficient : coefficient);
  std::string plain = (coefficient < 0 ? "-" : "") + digits.substr(0, 1);
  const std::size_t kept = digits.find_last_not_of('0');
  if (kept > 0 && kept != std::string::npos) {
    plain += "." + digits.substr(1, kept);
  }
  const int exponent = power + static_cast<int>(digits.size()) - 1;
  return PageNumber(plain, sign) + "\u202F×\u202F10" + Superscript(exponent);
}

}  // namespace

Axis AxisFor(double lowest, double highest, int mostSteps, std::size_t longestLabel,
             DecimalSign sign) {
  lowest = std::min(lowest, 0.0);
  highest = std::max(highest, 0.0);
  if (highest - lowest <= 0) {
    highest = 1;  // a flat axis is no axis: from 0 to 1 euro
  }
  // Amounts on both sides of zero take a step each at the least.
  mostSteps = std::max(mostSteps, lowest < 0 && highest > 0 ? 2 : 1);
  const Step step = StepFor(lowest, highest, mostSteps);
  const TickRange range = RangeFor(lowest, highest, step);
  Axis axis;
  bool tooLong = false;
  for (std::int64_t index = range.first; index <= range.last; ++index) {
    const std::int64_t coefficient = index * step.multiple;
    std::string label = PageNumber(PlainAmount(coefficient, step.power), sign);
    tooLong = tooLong || CharacterCount(label) > longestLabel;
    axis.ticks.push_back({static_cast<double>(index) * step.Size(), std::move(label)});
  }
  if (tooLong) {
    for (std::int64_t index = range.first; index <= range.last; ++index) {
      axis.ticks.at(static_cast<std::size_t>(index - range.first)).label =
          ShortAmount(index * step.multiple, step.power, sign);
    }
  }
  return axis;
}

std::string Coordinate(double value) {
  std::string text = PlainFixedText(value, 1).value_or("0");
  if (text.ends_with(".0")) {
    text.resize(text.size() - 2);
  }
  return text;
}

std::string SvgStart(std::string_view id, std::string_view description, std::string_view kind,
                     double width, double height) {
  return StartTag("svg", {{"class", "chart " + std::string(kind)},
                          {"id", std::string(id)},
                          {"xmlns", "http://www.w3.org/2000/svg"},
                          {"width", Coordinate(width)},
                          {"height", Coordinate(height)},
                          {"viewBox", "0 0 " + Coordinate(width) + " " + Coordinate(height)},
                          {"role", "img"},
                          {"aria-label", std::string(description)}}) +
         "\n";
}

std::string SvgLine(std::string_view kind, double x1, double y1, double x2, double y2) {
  return EmptyElement("line", {{"class", std::string(kind)},
                               {"x1", Coordinate(x1)},
                               {"y1", Coordinate(y1)},
                               {"x2", Coordinate(x2)},
                               {"y2", Coordinate(y2)}}) +
         "\n";
}

std::string SvgText(std::string_view kind, double x, double y, std::string_view content) {
  return StartTag("text",
                  {{"class", std::string(kind)}, {"x", Coordinate(x)}, {"y", Coordinate(y)}}) +
         std::string(content) + "</text>\n";
}
