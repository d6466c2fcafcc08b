/*
 * Answers whether a cell is covered by a merged area with a sweep down the rows. Add only collects
 * areas and marks the order stale; the next Hides has MoveTo sort them and start over, as does a
 * step back to an earlier row.
 */
#include "workbook/merged_areas.h"

#include <algorithm>
#include <cstdint>

bool MergedAreas::Add(Area area) {
  if (areas_.size() >= kMost) {
    return false;
  }
  if (area.top > area.bottom) {
    std::swap(area.top, area.bottom);
  }
  if (area.left > area.right) {
    std::swap(area.left, area.right);
  }
  areas_.push_back(area);
  sorted_ = false;
  return true;
}

void MergedAreas::MoveTo(std::uint32_t row) {
  if (!sorted_ || row < row_) {
    std::ranges::sort(areas_, {}, &Area::top);
    sorted_ = true;
    nextArea_ = 0;
    reaching_.clear();
    // This queue holds iterators into reaching_, so the two must be emptied together.
    ending_ = {};
  }
  row_ = row;
  while (!ending_.empty() && ending_.top().first < row) {
    reaching_.erase(ending_.top().second);
    ending_.pop();
  }
  for (; nextArea_ < areas_.size() && areas_[nextArea_].top <= row; ++nextArea_) {
    const Area& area = areas_[nextArea_];
    // When rows are skipped, an area may have ended before this row and is never entered.
    if (area.bottom >= row) {
      ending_.emplace(area.bottom, reaching_.emplace(area.left, area));
    }
  }
}

bool MergedAreas::Hides(std::uint32_t row, std::uint32_t column) {
  if (areas_.empty()) {
    return false;
  }
  if (!sorted_ || row != row_) {
    MoveTo(row);
  }
  // Areas do not overlap: the one that can hold the cell is the last that starts left of it.
  auto after = reaching_.upper_bound(column);
  if (after == reaching_.begin()) {
    return false;
  }
  const Area& area = (--after)->second;
  return column <= area.right && (row != area.top || column != area.left);
}
