/*
 * Checks the path from text to cells: how text is cut into lines, how the separator is picked from
 * a header line, how a line is split, and how a record runs on when a quoted cell holds line
 * breaks. The helpers drain a reader until Next returns false, or gather what the splitter hands
 * to its callback, so that a test compares whole vectors. The last test passes a record on to the
 * splitter, as the two must agree on where a quoted cell ends.
 */
#include "command/csv_table.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  CsvLines reader(text);
  std::string_view line;
  while (reader.Next(line)) {
    lines.emplace_back(line);
  }
  return lines;
}

TEST(CsvLines, EveryKindOfLineEnd) {
  using Strings = std::vector<std::string>;
  EXPECT_EQ(Lines("a\nb\r\nc\rd"), (Strings{"a", "b", "c", "d"}));
  // The lone \r ends "a", the \r\n after it counts as one line end and gives an empty line, and
  // the last \n ends another. Nothing follows that one, so no further line is reported.
  EXPECT_EQ(Lines("a\r\r\nb\n\n"), (Strings{"a", "", "b", ""}));
  EXPECT_EQ(Lines("a\n"), (Strings{"a"}));
  EXPECT_EQ(Lines("\r"), (Strings{""}));
  EXPECT_EQ(Lines(""), Strings{});
}

TEST(CsvLines, SeparatorFromTheHeaderOutsideQuotes) {
  EXPECT_EQ(ChooseSeparator("a,b"), ',');
  EXPECT_EQ(ChooseSeparator("a;b;c,d"), ';');
  // The comma is inside quotes and does not count, so one semicolon stands against no comma. In
  // the next case the two quoted semicolons lose to a single comma for the same reason.
  EXPECT_EQ(ChooseSeparator("a;\"Weight out, kg\""), ';');
  EXPECT_EQ(ChooseSeparator("\"a;b;c\",d"), ',');
  EXPECT_EQ(ChooseSeparator("a\tb\tc;d"), '\t');
  EXPECT_EQ(ChooseSeparator("a;b,c"), ',');  // a tie
  EXPECT_EQ(ChooseSeparator("a"), ',');
}

// The index check makes the splitter number its cells from 0, in order and without gaps. `closed`
// takes the result of Split, which is false when the quotes of a cell do not work out.
std::vector<std::string> Cells(std::string_view line, char separator, bool& closed) {
  std::vector<std::string> cells;
  CellSplitter splitter;
  closed = splitter.Split(line, separator, [&cells](std::size_t index, std::string_view cell) {
    EXPECT_EQ(index, cells.size());
    cells.emplace_back(cell);
  });
  return cells;
}

TEST(CsvLines, CellsWithQuotesAndBlanks) {
  using Strings = std::vector<std::string>;
  bool closed = false;
  // Blanks around a cell go, but the one before the closing quote is part of the cell and stays. A
  // doubled quote becomes one, and the separator at the end of the line is followed by one more,
  // empty cell.
  EXPECT_EQ(Cells(" x ; \"y;\"\"z\"\" \" ;", ';', closed), (Strings{"x", "y;\"z\" ", ""}));
  EXPECT_TRUE(closed);
  EXPECT_EQ(Cells("a\t \"b\tc\" \t", '\t', closed), (Strings{"a", "b\tc", ""}));
  EXPECT_EQ(Cells("", ',', closed), (Strings{""}));
  // The cell left open is not handed to the callback, so only "a" arrives.
  EXPECT_EQ(Cells("a,\"open,1", ',', closed), (Strings{"a"}));
  EXPECT_FALSE(closed);
}

// `texts` and `lineBreaks` run in parallel, with one entry for each record.
struct Records {
  std::vector<std::string> texts;
  std::vector<bool> lineBreaks;
  bool endsInQuotes = false;  // the last one
};

// A '\0' separator means the reader is told none, as when the header has not been read yet; a
// quote after a comma or a semicolon can then open a cell.
Records ReadRecords(std::string_view text, char separator = '\0') {
  Records records;
  CsvRecords reader(text);
  if (separator != '\0') {
    reader.UseSeparator(separator);
  }
  CsvRecords::Record record;
  while (reader.Next(record)) {
    records.texts.emplace_back(record.text);
    records.lineBreaks.push_back(record.lineBreaks);
    records.endsInQuotes = record.endsInQuotes;
  }
  return records;
}

TEST(CsvRecords, QuotedCellsHoldLineBreaks) {
  using Strings = std::vector<std::string>;
  const struct {
    std::string text;
    Strings records;
  } cases[] = {
      {"a\nb\r\nc\rd", {"a", "b", "c", "d"}},
      {"a,\"x\ny\"\nb", {"a,\"x\ny\"", "b"}},
      {"a,\"x\r\n\r\ny\"\r\nb\r\n", {"a,\"x\r\n\r\ny\"", "b"}},
      {"\"x\"\"\ny\",z\nb", {"\"x\"\"\ny\",z", "b"}},      // a doubled quote stays inside
      {"a, \t\"x\ny\" ,c\nb", {"a, \t\"x\ny\" ,c", "b"}},  // blanks before the quote
      {"a;\"x\ny\"\nb", {"a;\"x\ny\"", "b"}},
      {"\"a\nb\"\"\"\nc", {"\"a\nb\"\"\"", "c"}},
      // A quote in the middle of a cell opens no cell: its record ends at the line end.
      {"a,6\" tag,b\nc,\"d\"", {"a,6\" tag,b", "c,\"d\""}},
      {"a,\"x\"y\"\nb", {"a,\"x\"y\"", "b"}},
      {"\"\"\n", {"\"\""}},
  };
  for (const auto& c : cases) {
    const Records records = ReadRecords(c.text);
    EXPECT_EQ(records.texts, c.records) << c.text;
    EXPECT_FALSE(records.endsInQuotes) << c.text;
  }
  // Only a break inside a quoted cell sets the flag; the line end that closes a record does not.
  EXPECT_EQ(ReadRecords("a,\"x\ny\"\nb,\"c\"\nd").lineBreaks,
            (std::vector<bool>{true, false, false}));
}

TEST(CsvRecords, QuoteOpenAtTheEndRunsToIt) {
  // The final \n is still inside the open quote, so it belongs to the record's text instead of
  // ending it.
  const Records open = ReadRecords("h\na,\"x\nb,c\n");
  EXPECT_EQ(open.texts, (std::vector<std::string>{"h", "a,\"x\nb,c\n"}));
  EXPECT_TRUE(open.endsInQuotes);
  EXPECT_FALSE(ReadRecords("a,6\" tag").endsInQuotes);  // not a quoted cell
}

TEST(CsvRecords, CellsEndAtTheSeparatorOnceKnown) {
  // In a comma file, a quote after a semicolon is in the middle of a cell.
  EXPECT_EQ(ReadRecords("a;\"x\ny", ',').texts, (std::vector<std::string>{"a;\"x", "y"}));
  EXPECT_EQ(ReadRecords("a\t\"x\ny\"", '\t').texts, (std::vector<std::string>{"a\t\"x\ny\""}));
}

// Every record that CsvRecords finds, CellSplitter splits unless the record ended in quotes or
// holds a quote in the middle of a cell.
TEST(CsvRecords, AgreeWithTheCellSplitter) {
  bool closed = false;
  EXPECT_EQ(Cells("a,\"x\ny, \"\"z\"\"\",b", ',', closed),
            (std::vector<std::string>{"a", "x\ny, \"z\"", "b"}));
  EXPECT_TRUE(closed);
  // Only the result in `closed` matters here, so the cells are dropped. A quote in the middle of a
  // cell also makes it false, though the record itself ended normally.
  static_cast<void>(Cells(ReadRecords("a,6\" tag,b\nc").texts.front(), ',', closed));
  EXPECT_FALSE(closed);
  EXPECT_EQ(UnclosedQuote(true),
            "a quoted cell starts here and is not closed before the end of the file");
}

}  // namespace
