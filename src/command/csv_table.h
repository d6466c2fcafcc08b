#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

// The lines of a text, read one at a time without copying: a line ends at a line feed, at a
// carriage return and line feed, or at a carriage return alone (older Mac spreadsheets). A
// quoted cell may not hold a line break, so a line is always a row.
class CsvLines {
 public:
  explicit CsvLines(std::string_view text) : rest_(text) {}

  // The next line without its line end; false once the text has ended.
  bool Next(std::string_view& line);

 private:
  std::string_view rest_;
};

// The separator of a file, decided from its header row: a comma, semicolon or tab, whichever
// appears most often outside quoted cells; a comma when none does or on a tie with it, then a
// semicolon before a tab.
char ChooseSeparator(std::string_view headerLine);

// Splits a line into cells with the RFC 4180 quote rules of the CSV library: blanks around a cell
// are dropped, blanks inside quotes kept, doubled quotes inside quotes read as one.
class CellSplitter {
 public:
  using Visitor = std::function<void(std::size_t index, std::string_view cell)>;

  // Gives each cell of the line in order; false when a quoted cell is not closed on the line (the
  // cells before it have been given).
  bool Split(std::string_view line, char separator, const Visitor& visit);
  // The same without a copy: the line is changed in place (cells unquoted, each one ended), and
  // the byte after it, its line end or the string's terminating null, is overwritten too.
  static bool SplitInPlace(std::span<char> line, char separator, const Visitor& visit);

 private:
  std::string buffer_;  // the line as the library's C string, reused from line to line
};
