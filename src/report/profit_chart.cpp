#include "report/profit_chart.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "report/chart_axis.h"
#include "report/page_text.h"
#include "report/text_width.h"

namespace {

// The chart's geometry, in CSS pixels.
constexpr double kFontSize = 11;  // of every text, as the style sheet sets it
constexpr double kThinnestBar = 2;
constexpr double kGap = 8;
constexpr std::size_t kLongestTickLabel = 12;  // characters; a longer one takes the short form

// Upright bars side by side, with slanted labels under them.
constexpr std::size_t kMostUprightBars = 5;
constexpr double kTop = 12;
constexpr double kPlotHeight = 220;
constexpr double kSlot = 56;
constexpr double kColumnWidth = 36;
constexpr double kLabelAngle = 40;  // degrees, rising to the left
constexpr double kUprightLabelRoom = 96;
constexpr int kMostUprightSteps = 6;

// Bars lying one under the other, labelled on their left.
constexpr double kLyingWidth = 440;
constexpr double kLyingLabelRoom = 170;
constexpr double kTickRow = 24;  // the tick labels above the first bar
constexpr double kRowHeight = 20;
constexpr double kRowBarHeight = 12;
constexpr int kMostLyingSteps = 5;
constexpr std::size_t kBarsPerPiece = 25;

double TextPixels(std::string_view shownText) {
  return WidthInEms(shownText) * kFontSize;
}

// A bar as it is drawn: to the cent, as its amount is shown.
struct DrawnBar {
  FittedText label;    // fitted to its room
  std::string amount;  // as the page shows it, or empty when it cannot be given
  ShownSign sign = ShownSign::kZero;
  double value = 0;  // 0 when it shows as zero or cannot be given
};

std::vector<DrawnBar> DrawnBars(std::span<const ChartBar> bars, double labelRoom,
                                DecimalSign sign) {
  std::vector<DrawnBar> drawn;
  drawn.reserve(bars.size());
  for (const ChartBar& bar : bars) {
    DrawnBar one;
    one.label = FittedHtmlText(bar.label, labelRoom / kFontSize);
    if (const auto shown = bar.profit ? FixedText(*bar.profit, 2, sign) : std::nullopt) {
      one.amount = *shown;
      one.sign = SignOf(*shown);
      one.value = one.sign == ShownSign::kZero ? 0.0 : *bar.profit;
    }
    drawn.push_back(std::move(one));
  }
  return drawn;
}

double WidestLabel(const std::vector<DrawnBar>& bars) {
  double widest = 0;
  for (const DrawnBar& bar : bars) {
    widest = std::max(widest, bar.label.ems * kFontSize);
  }
  return widest;
}

double WidestTick(const Axis& axis) {
  double widest = 0;
  for (const Tick& tick : axis.ticks) {
    widest = std::max(widest, TextPixels(tick.label));
  }
  return widest;
}

Axis AxisOf(const std::vector<DrawnBar>& bars, int mostSteps, DecimalSign sign) {
  double lowest = 0;
  double highest = 0;
  for (const DrawnBar& bar : bars) {
    lowest = std::min(lowest, bar.value);
    highest = std::max(highest, bar.value);
  }
  return AxisFor(lowest, highest, mostSteps, kLongestTickLabel, sign);
}

// Maps amounts to one coordinate of the chart: `from` at the axis' low end, `to` at its high end.
class Scale {
 public:
  Scale(const Axis& axis, double from, double to)
      : low_(axis.Low()), from_(from), perUnit_((to - from) / (axis.High() - axis.Low())) {}
  [[nodiscard]] double At(double amount) const { return from_ + ((amount - low_) * perUnit_); }
  // The length of a bar of that amount; one that is not zero is never thinner than the thinnest.
  [[nodiscard]] double Length(double amount) const {
    return amount == 0 ? 0 : std::max(std::abs(amount * perUnit_), kThinnestBar);
  }

 private:
  double low_;
  double from_;
  double perUnit_;
};

std::string BarKind(const DrawnBar& bar) {
  if (bar.amount.empty()) {
    return "bar unknown";
  }
  switch (bar.sign) {
    case ShownSign::kBelowZero: return "bar loss";
    case ShownSign::kAboveZero: return "bar profit";
    case ShownSign::kZero: break;
  }
  return "bar even";
}

// The bar's rectangle, with its label and amount as a tooltip; the style sheet fills it by its
// kind.
std::string BarElement(const DrawnBar& bar, double x, double y, double width, double height) {
  const std::string tooltip =
      bar.label.html + ": " + (bar.amount.empty() ? std::string("–") : bar.amount + " €");
  return StartTag("rect", {{"class", BarKind(bar)},
                           {"x", Coordinate(x)},
                           {"y", Coordinate(y)},
                           {"width", Coordinate(width)},
                           {"height", Coordinate(height)}}) +
         Element("title", {}, tooltip) + "</rect>\n";
}

// The grid line of a tick, the zero line darker than the others.
std::string_view GridKind(const Tick& tick) {
  return tick.amount == 0 ? "grid zero" : "grid";
}

// Upright bars side by side over a vertical axis, each label slanting down to the left from
// under its bar.
std::string UprightChart(std::string_view id, std::string_view description,
                         std::span<const ChartBar> bars, DecimalSign sign) {
  const std::vector<DrawnBar> drawn = DrawnBars(bars, kUprightLabelRoom, sign);
  const Axis axis = AxisOf(drawn, kMostUprightSteps, sign);
  const double angle = kLabelAngle * std::numbers::pi / 180;
  const double widestLabel = WidestLabel(drawn);
  // Room on the left for the tick labels, and for the first bar's label as it slants.
  const double left = std::max(kGap + WidestTick(axis) + kGap,
                               (widestLabel * std::cos(angle)) - (kSlot / 2) + kGap);
  const double plotBottom = kTop + kPlotHeight;
  const double width = left + (static_cast<double>(drawn.size()) * kSlot) + kGap;
  const double height =
      plotBottom + kGap * 2 + (widestLabel * std::sin(angle)) + (kFontSize * std::cos(angle));
  const Scale scale(axis, plotBottom, kTop);
  std::string svg = SvgStart(id, description, "upright", width, height);
  for (const Tick& tick : axis.ticks) {
    svg += SvgLine(GridKind(tick), left - 4, scale.At(tick.amount), width - kGap,
                   scale.At(tick.amount));
    svg += SvgText("tick", left - kGap, scale.At(tick.amount) + 4, tick.label);
  }
  const double zero = scale.At(0);
  for (std::size_t index = 0; index < drawn.size(); ++index) {
    const DrawnBar& bar = drawn[index];
    const double x = left + (static_cast<double>(index) * kSlot) + ((kSlot - kColumnWidth) / 2);
    const double length = scale.Length(bar.value);
    svg += BarElement(bar, x, bar.value < 0 ? zero : zero - length, kColumnWidth, length);
    const double labelX = x + (kColumnWidth / 2) + 4;
    const double labelY = plotBottom + kGap * 1.5;
    svg +=
        StartTag("text", {{"class", "label"},
                          {"x", Coordinate(labelX)},
                          {"y", Coordinate(labelY)},
                          {"transform", "rotate(-" + Coordinate(kLabelAngle) + " " +
                                            Coordinate(labelX) + " " + Coordinate(labelY) + ")"}}) +
        bar.label.html + "</text>\n";
  }
  return svg + "</svg>\n";
}

// Where the lying chart's plot runs, and its axis: as many steps as leave room between the tick
// labels, which are centred on their grid lines.
struct LyingPlot {
  Axis axis;
  double left = 0;
  double right = 0;
};

LyingPlot LyingPlotFor(const std::vector<DrawnBar>& drawn, double labelEnd, DecimalSign sign) {
  for (int steps = kMostLyingSteps;; --steps) {
    LyingPlot plot{AxisOf(drawn, steps, sign)};
    const double widest = WidestTick(plot.axis);
    plot.left = std::max(labelEnd + kGap, (widest / 2) + kGap);
    plot.right = kLyingWidth - (widest / 2) - kGap;
    const auto spaces = static_cast<double>(plot.axis.ticks.size() - 1);
    if (steps == 1 || (plot.right - plot.left) / spaces >= widest + (kGap * 2)) {
      return plot;
    }
  }
}

// Bars lying one under the other from a vertical zero line, each labelled on its left, under a
// row of tick labels. A long chart is drawn in pieces of a few bars, each with the tick labels
// over it and all of the same scale, so that a page of paper holds a piece whole and a reader
// never has far to look for the axis.
std::string LyingChart(std::string_view id, std::string_view description,
                       std::span<const ChartBar> bars, DecimalSign sign) {
  const std::vector<DrawnBar> drawn = DrawnBars(bars, kLyingLabelRoom, sign);
  const double labelEnd = kGap + WidestLabel(drawn);
  const LyingPlot plot = LyingPlotFor(drawn, labelEnd, sign);
  const Scale scale(plot.axis, plot.left, plot.right);
  const double zero = scale.At(0);
  const std::size_t pieces = (drawn.size() + kBarsPerPiece - 1) / kBarsPerPiece;
  std::string svg;
  for (std::size_t piece = 0; piece < pieces; ++piece) {
    const std::size_t first = piece * kBarsPerPiece;
    const std::size_t count = std::min(kBarsPerPiece, drawn.size() - first);
    const std::string pieceId =
        piece == 0 ? std::string(id) : std::string(id) + "-" + std::to_string(piece + 1);
    const double height = kTickRow + (static_cast<double>(count) * kRowHeight) + (kGap / 2);
    svg += SvgStart(pieceId, description, "lying", kLyingWidth, height);
    for (const Tick& tick : plot.axis.ticks) {
      const double x = scale.At(tick.amount);
      svg += SvgLine(GridKind(tick), x, kTickRow - 6, x, height - (kGap / 2));
      svg += SvgText("tick", x, kTickRow - 10, tick.label);
    }
    for (std::size_t row = 0; row < count; ++row) {
      const DrawnBar& bar = drawn[first + row];
      const double rowTop = kTickRow + (static_cast<double>(row) * kRowHeight);
      const double length = scale.Length(bar.value);
      svg += BarElement(bar, bar.value < 0 ? zero - length : zero,
                        rowTop + ((kRowHeight - kRowBarHeight) / 2), length, kRowBarHeight);
      svg += SvgText("label", labelEnd, rowTop + (kRowHeight / 2) + 4, bar.label.html);
    }
    svg += "</svg>\n";
  }
  return svg;
}

}  // namespace

std::string ChartPatterns() {
  return R"svg(<svg class="patterns" width="0" height="0" aria-hidden="true"><defs>)svg"
         R"svg(<pattern id="loss-stripes" width="6" height="6" patternUnits="userSpaceOnUse" )svg"
         R"svg(patternTransform="rotate(45)"><rect width="6" height="6" class="ground"/>)svg"
         R"svg(<rect width="3" height="6" class="stripe"/></pattern></defs></svg>)svg"
         "\n";
}

std::string ProfitChart(std::string_view id, std::string_view description,
                        std::span<const ChartBar> bars, DecimalSign sign) {
  return bars.size() <= kMostUprightBars ? UprightChart(id, description, bars, sign)
                                         : LyingChart(id, description, bars, sign);
}
