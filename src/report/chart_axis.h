#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "report/page_text.h"

// The amount axis of a chart: round ticks (1, 2 or 5 times a power of ten) from the first at or
// below the lowest amount to the first at or above the highest, zero always among them, so that
// any bar can be read against a grid line.

// One tick: its amount, and its label as the page shows it.
struct Tick {
  double amount = 0;
  std::string label;
};

struct Axis {
  std::vector<Tick> ticks;  // ascending; the first and the last are the axis' ends
  [[nodiscard]] double Low() const { return ticks.front().amount; }
  [[nodiscard]] double High() const { return ticks.back().amount; }
};

// The axis of amounts from `lowest` to `highest` in at most `mostSteps` steps (at least 1), the
// smallest step a cent. A label longer than `longestLabel` characters is written in the short
// form 1.5 × 10³⁸, and then every label of the axis is.
Axis AxisFor(double lowest, double highest, int mostSteps, std::size_t longestLabel,
             DecimalSign sign);

// The pieces of the page's charts as SVG, their coordinates in CSS pixels.

// A coordinate to a tenth of a pixel, without a ".0".
std::string Coordinate(double value);

// The chart's <svg> start tag: `kind` added to its class "chart", `description` its label for a
// screen reader.
std::string SvgStart(std::string_view id, std::string_view description, std::string_view kind,
                     double width, double height);

// A line, and a text (page text already), styled and anchored as the style sheet says for `kind`.
std::string SvgLine(std::string_view kind, double x1, double y1, double x2, double y2);
std::string SvgText(std::string_view kind, double x, double y, std::string_view content);
