#pragma once

#include <chrono>
#include <vector>

// Weighings of the herd's animals from a scale's or a farmer's files, as the report reads them.

// No animal weighs more; a heavier weight is a mistake.
inline constexpr double kHeaviestKg = 2000.0;

// One weighing: the day and the live weight in kilograms.
struct Weighing {
  std::chrono::sys_days day;
  double kg = 0.0;
};

// What the weighing files gave, for each member by its place in the herd: its weighings in day
// order, at most one a day (empty for a member never weighed). `given` is false when the report
// was asked for without weighing files; the page then has no growth section.
struct HerdWeighings {
  bool given = false;
  std::vector<std::vector<Weighing>> byMember;
};
