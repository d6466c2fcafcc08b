#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

// One bar of a chart: what it stands for and its profit (below zero a loss); no value when the
// profit cannot be given.
struct ChartBar {
  std::string label;
  std::optional<double> profit;
};

// An inline SVG bar chart of profits: one bar per entry from a zero line, a profit drawn solid
// above it and a loss hatched below it, so that the two differ in black and white too. Each bar
// carries its label and amount as a tooltip; the labels under the bars are shortened. `id` tells
// the chart's pattern apart from another chart's on the same page.
std::string ProfitChart(std::string_view id, std::string_view description,
                        std::span<const ChartBar> bars);
