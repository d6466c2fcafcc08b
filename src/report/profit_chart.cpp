#include "report/profit_chart.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "report/page_text.h"
#include "text/utf8.h"

namespace {

// The chart's geometry, in CSS pixels.
constexpr double kLeft = 96;  // room for the amounts on the axis
constexpr double kRight = 16;
constexpr double kTop = 16;
constexpr double kPlotHeight = 220;
constexpr double kTickGap = 14;  // closer ticks than this would overlap
constexpr double kLabelGap = 24;
constexpr std::size_t kLongestLabel = 16;
// Dark enough to print black; a loss is striped in the second colour, so it prints grey.
constexpr std::string_view kProfitColour = "#1b5e20";
constexpr std::string_view kLossColour = "#a4161a";

// How the bars and their labels are laid out: a few bars wide with slanted labels, many bars
// narrow with upright labels, so that a chart of many suppliers still fits a printed page.
struct Layout {
  double slot;       // the width given to each bar
  double barWidth;   // the bar itself
  int labelAngle;    // degrees, counterclockwise
  double labelRise;  // the height a label takes per character
  bool wide;         // kept at its size on a screen, to scroll, rather than shrunk
};

constexpr std::size_t kMostWideBars = 10;
constexpr Layout kFewBars{56, 36, -40, 4.6, false};
constexpr Layout kManyBars{22, 16, -90, 6.6, true};

// The height the labels take under the plot.
double LabelRoom(const Layout& layout, std::span<const ChartBar> bars) {
  std::size_t longest = 0;
  for (const ChartBar& bar : bars) {
    longest = std::max(longest, std::min(CharacterCount(bar.label), kLongestLabel + 1));
  }
  return kLabelGap + (static_cast<double>(longest) * layout.labelRise);
}

std::string Coordinate(double value) {
  return FixedText(value, 1).value_or("0");
}

// The highest and lowest amount of the plot; zero is always within.
struct Range {
  double top = 0;
  double bottom = 0;
};

Range RangeOf(std::span<const ChartBar> bars) {
  Range range;
  for (const ChartBar& bar : bars) {
    if (bar.profit && std::isfinite(*bar.profit)) {
      range.top = std::max(range.top, *bar.profit);
      range.bottom = std::min(range.bottom, *bar.profit);
    }
  }
  if (range.top == range.bottom) {
    range.top = 1;
  }
  return range;
}

class ChartWriter {
 public:
  ChartWriter(std::string& svg, const Layout& layout, Range range)
      : svg_(svg),
        layout_(layout),
        range_(range),
        scale_(kPlotHeight / (range.top - range.bottom)) {}

  void Axes(double width) {
    const double zero = ZeroY();
    svg_ += EmptyElement("line", {{"class", "axis"},
                                  {"x1", Coordinate(kLeft - 4)},
                                  {"y1", Coordinate(kTop)},
                                  {"x2", Coordinate(kLeft - 4)},
                                  {"y2", Coordinate(kTop + kPlotHeight)}}) +
            "\n";
    svg_ += EmptyElement("line", {{"class", "axis zero"},
                                  {"x1", Coordinate(kLeft - 4)},
                                  {"y1", Coordinate(zero)},
                                  {"x2", Coordinate(width - kRight)},
                                  {"y2", Coordinate(zero)}}) +
            "\n";
    Tick(zero, 0);
    if (range_.top > 0 && zero - kTop >= kTickGap) {
      Tick(kTop, range_.top);
    }
    if (range_.bottom < 0 && kTop + kPlotHeight - zero >= kTickGap) {
      Tick(kTop + kPlotHeight, range_.bottom);
    }
  }

  void Bar(std::string_view id, std::size_t index, const ChartBar& bar) {
    const double x = kLeft + (static_cast<double>(index) * layout_.slot) +
                     ((layout_.slot - layout_.barWidth) / 2);
    const bool known = bar.profit && std::isfinite(*bar.profit);
    const double profit = known ? *bar.profit : 0.0;
    // A bar of any amount but zero stays visible.
    const double height = profit == 0.0 ? 0.0 : std::max(std::abs(profit) * scale_, 1.0);
    const bool loss = profit < 0;
    const std::string kind = !known ? "bar unknown" : (loss ? "bar loss" : "bar profit");
    const std::string fill =
        !known ? "none"
               : (loss ? "url(#" + std::string(id) + "-loss)" : std::string(kProfitColour));
    svg_ += StartTag("rect", {{"class", kind},
                              {"fill", fill},
                              {"x", Coordinate(x)},
                              {"y", Coordinate(loss ? ZeroY() : ZeroY() - height)},
                              {"width", Coordinate(layout_.barWidth)},
                              {"height", Coordinate(height)}}) +
            "<title>" + HtmlText(bar.label) + ": " +
            (known ? FixedText(profit, 2).value_or("–") : "–") + " €</title></rect>\n";
    Label(x + (layout_.barWidth / 2), bar.label);
  }

 private:
  [[nodiscard]] double ZeroY() const { return kTop + (range_.top * scale_); }

  void Tick(double y, double amount) {
    svg_ += StartTag("text", {{"class", "tick"},
                              {"x", Coordinate(kLeft - 8)},
                              {"y", Coordinate(y + 4)},
                              {"text-anchor", "end"}}) +
            FixedText(amount, 0).value_or("") + "</text>\n";
  }

  // The label under a bar, ending at the bar's centre and rising to the left.
  void Label(double centre, std::string_view label) {
    const double x = centre + 4;
    const double y = kTop + kPlotHeight + 12;
    const std::string transform = "rotate(" + std::to_string(layout_.labelAngle) + " " +
                                  Coordinate(x) + " " + Coordinate(y) + ")";
    svg_ += StartTag("text", {{"class", "label"},
                              {"x", Coordinate(x)},
                              {"y", Coordinate(y)},
                              {"text-anchor", "end"},
                              {"transform", transform}}) +
            ShortHtmlText(label, kLongestLabel) + "</text>\n";
  }

  std::string& svg_;
  const Layout& layout_;
  Range range_;
  double scale_;
};

// Diagonal stripes for a loss.
std::string LossPattern(std::string_view id) {
  return "<defs>" +
         StartTag("pattern", {{"id", std::string(id) + "-loss"},
                              {"width", "6"},
                              {"height", "6"},
                              {"patternUnits", "userSpaceOnUse"},
                              {"patternTransform", "rotate(45)"}}) +
         EmptyElement("rect", {{"width", "6"}, {"height", "6"}, {"fill", "#ffffff"}}) +
         EmptyElement("rect",
                      {{"width", "3"}, {"height", "6"}, {"fill", std::string(kLossColour)}}) +
         "</pattern></defs>\n";
}

}  // namespace

std::string ProfitChart(std::string_view id, std::string_view description,
                        std::span<const ChartBar> bars) {
  const Layout& layout = bars.size() > kMostWideBars ? kManyBars : kFewBars;
  const double width = kLeft + (static_cast<double>(bars.size()) * layout.slot) + kRight;
  const double height = kTop + kPlotHeight + LabelRoom(layout, bars);
  std::string svg =
      StartTag("svg", {{"class", layout.wide ? "chart wide" : "chart"},
                       {"id", std::string(id)},
                       {"xmlns", "http://www.w3.org/2000/svg"},
                       {"width", Coordinate(width)},
                       {"height", Coordinate(height)},
                       {"viewBox", "0 0 " + Coordinate(width) + " " + Coordinate(height)},
                       {"role", "img"},
                       {"aria-label", HtmlText(description)}}) +
      "\n";
  svg += LossPattern(id);
  ChartWriter writer(svg, layout, RangeOf(bars));
  writer.Axes(width);
  for (std::size_t index = 0; index < bars.size(); ++index) {
    writer.Bar(id, index, bars[index]);
  }
  svg += "</svg>\n";
  return svg;
}
