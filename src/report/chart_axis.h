#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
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
