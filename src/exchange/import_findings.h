#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Something import found in one place of a CSV file: a refused value, or a value it read in
// another form than the file has it.
struct ImportFinding {
  int row = 0;         // as a spreadsheet numbers rows; 0 for the file as a whole
  int order = -1;      // within its row: the cell's column counted from 0; -1 for the row itself
  std::string column;  // empty for a row (or the file) as a whole
  std::string value;   // the cell as it may be shown (ShownValue); shown only with a column
  std::string text;    // why it was refused, or what it was read as
};

// Orders findings by row, and within a row by column (a finding about the row as a whole first,
// one after every cell at kAfterTheCells); equal places keep the order they were added in.
inline constexpr int kAfterTheCells = 1 << 30;

// The findings of one kind, as many as a file holds: the first kShownFindings in row and column
// order are kept, the rest only counted, so that a file of any content takes little memory.
class FindingList {
 public:
  static constexpr std::size_t kShownFindings = 20;

  void Add(ImportFinding finding);
  // Counts a finding at that place that would not be kept, and says so: the caller need not
  // build it.
  bool CountIfNotKept(int row, int order);

  [[nodiscard]] bool empty() const { return count_ == 0; }
  [[nodiscard]] std::size_t size() const { return count_; }
  [[nodiscard]] std::span<const ImportFinding> Kept() const { return kept_; }

 private:
  std::vector<ImportFinding> kept_;
  std::size_t count_ = 0;
};

// Text from a file as a message may show it: safe on a terminal (text/safe_text.h), and a long
// one cut after 40 bytes with "..." added.
std::string ShownValue(std::string_view value);
