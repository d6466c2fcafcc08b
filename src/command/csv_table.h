#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

// The lines of a text, read one at a time without copying: a line ends at a line feed, at a
// carriage return and line feed, or at a carriage return alone (older Mac spreadsheets). The
// first line of a file is enough to tell what it is; its rows are read with CsvRecords.
class CsvLines {
 public:
  explicit CsvLines(std::string_view text) : rest_(text) {}

  // The next line without its line end; false once the text has ended.
  bool Next(std::string_view& line);

 private:
  std::string_view rest_;
};

// The records (rows) of a CSV text, read one at a time without copying. A record ends at a line
// end as CsvLines finds them, except inside a quoted cell, which may hold line breaks as
// spreadsheets write them: a cell whose first character (after blanks) is a quote runs to its
// closing quote, doubled quotes inside it read as one. A quote in the middle of a cell opens no
// such cell: its record still ends at its line end, and CellSplitter finds it not closed. The
// quotes pair up as CellSplitter pairs them, so that the two agree on every record.
class CsvRecords {
 public:
  explicit CsvRecords(std::string_view text) : rest_(text) {}

  // The file's separator, once known; until then a comma, semicolon and tab each end a cell.
  void UseSeparator(char separator) { separator_ = separator; }

  struct Record {
    std::string_view text;      // without its line end
    bool lineBreaks = false;    // a quoted cell of it holds a line break
    bool endsInQuotes = false;  // it runs to the end of the text inside a quoted cell
  };
  // The next record; false once the text has ended.
  bool Next(Record& record);

 private:
  [[nodiscard]] bool IsSeparator(char c) const {
    return separator_ == '\0' ? c == ',' || c == ';' || c == '\t' : c == separator_;
  }
  // The record at the start of `text`, up to its line end or the end of the text.
  [[nodiscard]] Record RecordAtStart(std::string_view text) const;

  std::string_view rest_;
  char separator_ = '\0';
};

// Why CellSplitter could not split a record: a quoted cell that runs to the end of the text
// (`toTheEnd`, CsvRecords::Record::endsInQuotes), or a quote in the middle of a cell left open on
// its line.
std::string_view UnclosedQuote(bool toTheEnd);

// The separator of a file, decided from its header row: a comma, semicolon or tab, whichever
// appears most often outside quoted cells; a comma when none does or on a tie with it, then a
// semicolon before a tab.
char ChooseSeparator(std::string_view headerLine);

// Splits a line or record into cells with the RFC 4180 quote rules of the CSV library: blanks
// around a cell are dropped, blanks and line breaks inside quotes kept, doubled quotes inside
// quotes read as one.
class CellSplitter {
 public:
  using Visitor = std::function<void(std::size_t index, std::string_view cell)>;

  // Gives each cell of the line in order; false when a quote in it is not closed (the cells
  // before it have been given).
  bool Split(std::string_view line, char separator, const Visitor& visit);
  // The same without a copy: the line is changed in place (cells unquoted, each one ended), and
  // the byte after it, its line end or the string's terminating null, is overwritten too.
  static bool SplitInPlace(std::span<char> line, char separator, const Visitor& visit);

 private:
  std::string buffer_;  // the line as the library's C string, reused from line to line
};
