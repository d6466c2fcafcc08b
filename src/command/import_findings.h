#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Something import found in one place of a CSV file: a refused value, or a value it read in
// another form than the file has it.
struct ImportFinding {
  int row = 0;         // as a spreadsheet numbers rows; 0 for the file as a whole
  int order = -1;      // within its row: the cell's column counted from 0; -1 for the row itself
  std::string column;  // empty for a row (or the file) as a whole
  std::string value;   // the cell as it may be shown (ShownValue); shown only with a column
  std::string text;    // why it was refused, or what it was read as
  // The characters of the value that a message names, as they may be hard to see or shown as
  // U+FFFD: "a tab, U+0009". Empty for none.
  std::string characters = {};
};

// How messages name the places of the file read: in a CSV file a row by its number ("row 7") and a
// cell by its row ("row 7, Cost"); in a workbook a cell as the spreadsheet shows it with its sheet
// ("Herd!D7", "'Herd 2024'!D7") and a row by its sheet and number ("Herd, row 7").
class FilePlaces {
 public:
  FilePlaces() = default;  // a CSV file
  explicit FilePlaces(std::string sheet) : sheet_(std::move(sheet)), workbook_(true) {}

  [[nodiscard]] bool InWorkbook() const { return workbook_; }
  [[nodiscard]] const std::string& Sheet() const { return sheet_; }
  // Where the finding is ("row 7", "Herd!D7", "Herd, row 7"); empty for the file as a whole.
  [[nodiscard]] std::string Of(const ImportFinding& finding) const;
  // A cell's place alone: "row 7" in a CSV file (whose column a message names), "Herd!D7".
  [[nodiscard]] std::string Cell(int row, int column) const;
  // A column by its place: "column 5", or "column E".
  [[nodiscard]] std::string Column(std::size_t place) const;
  // A cell of the header row by its place: "header cell 5", or "header cell E1".
  [[nodiscard]] std::string HeaderCell(int row, std::size_t place) const;

 private:
  std::string sheet_;
  bool workbook_ = false;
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

// The kinds of value read in another form than the file has it, by which notices are grouped.
enum class Reading : std::uint8_t {
  kZerosRestored,   // an animal ID given back its leading zeros
  kDayFirst,        // a date of numbers, read day first
  kYearFirst,       // a date yyyy-mm-dd
  kMonthName,       // a date with the month's name
  kWithoutAccents,  // a name whose accented letters became plain
  kSexWord,         // a word for the sex, read as m or f
  kUnitDropped,     // a number written with its unit
  kReadAsEmpty,     // a dash or "n/a" in a sale column
};

// What import tells about a file it read: first the notices about the file as a whole and its
// header row; then each value kept that may be wrong (a date not in the calendar, a sale before
// the purchase, a row skipped), one line each; then the values read in another form. Those are
// listed one by one when every notice fits in the lines shown; when they do not, one line per
// column and kind of reading gives their count and the first as an example. Like FindingList,
// it keeps only what it may show.
class NoticeList {
 public:
  static constexpr std::size_t kShownLines = FindingList::kShownFindings;

  void AddAboutFile(ImportFinding finding) { file_.Add(std::move(finding)); }
  void AddWarning(ImportFinding finding) { warnings_.Add(std::move(finding)); }
  bool CountWarningIfNotKept(int row, int order) { return warnings_.CountIfNotKept(row, order); }

  // A value read in another form, kept as `keptAs` (empty for an empty value).
  void AddReading(const ImportFinding& finding, Reading reading, std::string keptAs);
  // Counts a reading that would be neither shown nor its group's example, and says so: the caller
  // need not build it.
  bool CountReadingIfNotKept(int row, int order, Reading reading);

  [[nodiscard]] bool empty() const { return size() == 0; }
  [[nodiscard]] std::size_t size() const {
    return file_.size() + warnings_.size() + readings_.size();
  }

  // The lines to show, at most kShownLines, and how many notices they leave out.
  struct Shown {
    std::vector<ImportFinding> lines;
    std::size_t left = 0;
  };
  [[nodiscard]] Shown Lines(const FilePlaces& places = {}) const;

 private:
  // The readings of one kind in one column: how many, and the first.
  struct Group {
    Reading reading;
    std::size_t count;
    ImportFinding first;
    std::string keptAs;
  };
  Group* FindGroup(int order, Reading reading);
  [[nodiscard]] static ImportFinding GroupLine(const Group& group, const FilePlaces& places);

  FindingList file_;
  FindingList warnings_;
  FindingList readings_;
  std::vector<Group> groups_;  // in the order of their first reading
};

// Text from a file as a message may show it: safe on a terminal (text/safe_text.h), and a long
// one cut after 40 bytes with "..." added.
std::string ShownValue(std::string_view value);
