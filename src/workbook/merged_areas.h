#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <queue>
#include <utility>
#include <vector>

// The merged areas of a sheet, which hold their value in their top-left cell alone: tells which
// other cells they cover, row after row.
class MergedAreas {
 public:
  struct Area {
    std::uint32_t top = 0;
    std::uint32_t left = 0;
    std::uint32_t bottom = 0;
    std::uint32_t right = 0;
  };

  // False when there are already kMost.
  bool Add(Area area);
  // True when the cell lies in an area but is not its top-left cell. Rows are asked for in
  // ascending order (the areas that reach a row are kept at hand by their left column, each
  // dropped once the rows pass its bottom).
  bool Hides(std::uint32_t row, std::uint32_t column);

  static constexpr std::size_t kMost = 100000;

 private:
  void MoveTo(std::uint32_t row);

  std::vector<Area> areas_;  // sorted by top once rows are asked for
  bool sorted_ = false;
  std::size_t nextArea_ = 0;  // the first area not yet reached
  std::uint32_t row_ = 0;
  using Reaching = std::multimap<std::uint32_t, Area>;
  Reaching reaching_;  // the areas over row_, by left column
  // The same areas by their bottom row, the first to end on top.
  using Ending = std::pair<std::uint32_t, Reaching::iterator>;
  struct EndsLater {
    bool operator()(const Ending& a, const Ending& b) const { return a.first > b.first; }
  };
  std::priority_queue<Ending, std::vector<Ending>, EndsLater> ending_;
};
