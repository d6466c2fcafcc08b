#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "report/page_text.h"

// One bar of a chart: what it stands for and its profit (below zero a loss); no value when the
// profit cannot be given.
struct ChartBar {
  std::string_view label;
  std::optional<double> profit;
};

// An inline SVG bar chart of profits: one bar per entry from a zero line, a profit drawn solid
// and a loss striped on the other side of it (as the style sheet fills them, the stripes being
// ChartPatterns'), so that the two differ in black and white too, over a grid of round amounts.
// A few bars stand upright side by side; more lie one under the other, so that a chart of any
// number of them keeps the width of a phone's screen. A bar is drawn as
// its amount is shown, to the cent; one that is not zero is never thinner than 2 px. Each bar
// carries its label and amount as a tooltip; labels are cut to the room they have. `id` names the
// chart on the page; a chart in pieces names them `id`, `id`-2 and on.
std::string ProfitChart(std::string_view id, std::string_view description,
                        std::span<const ChartBar> bars, DecimalSign sign);

// An SVG of no size that holds the stripes of a loss for every chart of the page: written once,
// before the first chart.
std::string ChartPatterns();

// What the chart's bars mean, for its caption.
inline constexpr std::string_view kChartKey =
    "a profit is a solid bar, a loss a striped bar on the other side of the zero line";
