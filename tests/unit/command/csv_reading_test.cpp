#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command/csv_table.h"
#include "command/csv_text.h"
#include "command/file_kinds.h"
#include "command/formula_cells.h"
#include "command/herd_columns.h"

namespace {

std::string Bytes(std::initializer_list<unsigned char> bytes) {
  return {bytes.begin(), bytes.end()};
}

TEST(CsvText, Utf8WithAndWithoutByteOrderMark) {
  const CsvText marked = DecodeCsvText("\xEF\xBB\xBFSe\xC3\xA1n");
  EXPECT_EQ(marked.utf8, "Se\xC3\xA1n");
  EXPECT_EQ(marked.encoding, TextEncoding::kUtf8);
  EXPECT_EQ(DecodeCsvText("Se\xC3\xA1n").utf8, "Se\xC3\xA1n");
  EXPECT_EQ(DecodeCsvText("").utf8, "");
}

TEST(CsvText, Utf16EitherByteOrderBecomesUtf8) {
  // "Sé€😀\n": a letter, an accented one, a three-byte and a four-byte character.
  const CsvText little = DecodeCsvText(
      Bytes({0xFF, 0xFE, 'S', 0, 0xE9, 0, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE, '\n', 0}));
  EXPECT_TRUE(little.valid);
  EXPECT_EQ(little.encoding, TextEncoding::kUtf16);
  EXPECT_EQ(little.utf8, "S\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\n");
  const CsvText big = DecodeCsvText(Bytes({0xFE, 0xFF, 0, 'S', 0, 0xE9, 0x20, 0xAC}));
  EXPECT_EQ(big.utf8, "S\xC3\xA9\xE2\x82\xAC");
  EXPECT_EQ(DecodeCsvText(Bytes({0xFF, 0xFE})).utf8, "");
}

TEST(CsvText, BrokenUtf16IsRefused) {
  EXPECT_FALSE(DecodeCsvText(Bytes({0xFF, 0xFE, 'S'})).valid);                 // odd length
  EXPECT_FALSE(DecodeCsvText(Bytes({0xFF, 0xFE, 0x3D, 0xD8})).valid);          // lone high
  EXPECT_FALSE(DecodeCsvText(Bytes({0xFF, 0xFE, 0x00, 0xDE, 'a', 0})).valid);  // lone low
  EXPECT_FALSE(DecodeCsvText(Bytes({0xFF, 0xFE, 0x3D, 0xD8, 'a', 0})).valid);  // high, no low
}

TEST(CsvText, BytesThatAreNotUtf8AreWindows1252) {
  // "Seán Müller €5 – ok", as Excel's "CSV (Comma delimited)" writes it.
  const CsvText text =
      DecodeCsvText(std::string("Se\xE1n M\xFCller \x80"
                                "5 \x96 ok \x81"));
  EXPECT_EQ(text.encoding, TextEncoding::kWindows1252);
  EXPECT_EQ(text.utf8,
            "Se\xC3\xA1n M\xC3\xBCller \xE2\x82\xAC"
            "5 \xE2\x80\x93 ok \xC2\x81");
  // Overlong forms and surrogates are not UTF-8 either.
  EXPECT_EQ(DecodeCsvText("\xC0\xAF").encoding, TextEncoding::kWindows1252);
  EXPECT_EQ(DecodeCsvText("\xED\xA0\x80").encoding, TextEncoding::kWindows1252);
  EXPECT_EQ(DecodeCsvText("\xF0\x9F\x98\x80").encoding, TextEncoding::kUtf8);
}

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
  EXPECT_EQ(Lines("a\r\r\nb\n\n"), (Strings{"a", "", "b", ""}));
  EXPECT_EQ(Lines("a\n"), (Strings{"a"}));
  EXPECT_EQ(Lines("\r"), (Strings{""}));
  EXPECT_EQ(Lines(""), Strings{});
}

TEST(CsvLines, SeparatorFromTheHeaderOutsideQuotes) {
  EXPECT_EQ(ChooseSeparator("a,b"), ',');
  EXPECT_EQ(ChooseSeparator("a;b;c,d"), ';');
  EXPECT_EQ(ChooseSeparator("a;\"Weight out, kg\""), ';');
  EXPECT_EQ(ChooseSeparator("\"a;b;c\",d"), ',');
  EXPECT_EQ(ChooseSeparator("a\tb\tc;d"), '\t');
  EXPECT_EQ(ChooseSeparator("a;b,c"), ',');  // a tie
  EXPECT_EQ(ChooseSeparator("a"), ',');
}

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
  EXPECT_EQ(Cells(" x ; \"y;\"\"z\"\" \" ;", ';', closed), (Strings{"x", "y;\"z\" ", ""}));
  EXPECT_TRUE(closed);
  EXPECT_EQ(Cells("a\t \"b\tc\" \t", '\t', closed), (Strings{"a", "b\tc", ""}));
  EXPECT_EQ(Cells("", ',', closed), (Strings{""}));
  EXPECT_EQ(Cells("a,\"open,1", ',', closed), (Strings{"a"}));
  EXPECT_FALSE(closed);
}

struct Records {
  std::vector<std::string> texts;
  std::vector<bool> lineBreaks;
  bool endsInQuotes = false;  // the last one
};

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
  EXPECT_EQ(ReadRecords("a,\"x\ny\"\nb,\"c\"\nd").lineBreaks,
            (std::vector<bool>{true, false, false}));
}

TEST(CsvRecords, QuoteOpenAtTheEndRunsToIt) {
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
  static_cast<void>(Cells(ReadRecords("a,6\" tag,b\nc").texts.front(), ',', closed));
  EXPECT_FALSE(closed);
  EXPECT_EQ(UnclosedQuote(true),
            "a quoted cell starts here and is not closed before the end of the file");
}

TEST(CsvText, HardToSeeCharactersNamed) {
  const struct {
    std::string text;
    TextEncoding encoding;
    std::string names;
  } cases[] = {
      {"Mary\tByrne", TextEncoding::kUtf8, "a tab, U+0009"},
      {"Ann\xC2\xA0", TextEncoding::kUtf8, "a no-break space, U+00A0"},
      {"a\nb\r\n", TextEncoding::kUtf8, "a line break, U+000A; a carriage return, U+000D"},
      {"\x1B[2J\x1B", TextEncoding::kUtf8, "a control character, U+001B"},
      {"Mary\xC2\x81", TextEncoding::kWindows1252, "byte 0x81, not a character in Windows-1252"},
      {"Mary\xC2\x81", TextEncoding::kUtf8, "a control character, U+0081"},
      {"\xE2\x80\x8B\xE2\x80\xAE\xEF\xBB\xBF\t", TextEncoding::kUtf16,
       "a zero-width space, U+200B; a text direction control, U+202E; a zero-width no-break "
       "space, U+FEFF"},
      {"Se\xC3\xA1n O'Neill, 3.85 \xE2\x82\xAC", TextEncoding::kUtf8, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NamedCharacters(c.text, c.encoding), c.names) << c.text;
  }
}

TEST(HeaderNames, WrittenALittleDifferently) {
  struct Case {
    std::string cell;
    std::optional<HerdColumn> column;
    std::string unit;
  };
  const std::vector<Case> cases = {
      {"Animal  ID", HerdColumn::kAnimalId, ""},
      {" bought_date ", HerdColumn::kBoughtDate, ""},
      {"WeightIn", HerdColumn::kWeightIn, ""},
      {"Cost (\xE2\x82\xAC)", HerdColumn::kCost, "(\xE2\x82\xAC)"},
      {"Weight in (kg)", HerdColumn::kWeightIn, "(kg)"},
      {"Weight out, kg", HerdColumn::kWeightOut, ", kg"},
      {"Weight out\n(kg)", HerdColumn::kWeightOut, "(kg)"},  // a header cell wrapped
      {"Animal\r\nID", HerdColumn::kAnimalId, ""},
      {"Price per kg", HerdColumn::kPricePerKg, ""},
      {"Price per kg (\xE2\x82\xAC)", HerdColumn::kPricePerKg, "(\xE2\x82\xAC)"},
      {"Price", std::nullopt, ""},
      {"Price (per kg)", std::nullopt, ""},
      {"Notes", std::nullopt, ""},
      {"(kg)", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    const HeaderName name = ReadHeaderName(c.cell);
    EXPECT_EQ(name.column, c.column) << c.cell;
    EXPECT_EQ(name.unit, c.unit) << c.cell;
  }
}

// What export and report take for a CSV file given in place of a herd data file: a header row
// naming herd columns, in any encoding and with any separator import reads.
TEST(FileKinds, HerdListsToldByTheirHeaderRow) {
  struct Case {
    std::string firstBytes;
    bool herdList;
  };
  const std::vector<Case> cases = {
      {"Animal ID,Supplier,Bought date\n000000000001,Ann,01/02/23\n", true},
      {"\xEF\xBB\xBF\"Animal ID\";\"Weight out, kg\"\r\n", true},
      // UTF-16 cut in the middle of a character, as a file's first bytes may be.
      {Bytes({0xFF, 0xFE, 'C', 0, 'o', 0, 's', 0, 't', 0, '\t', 0, 'S', 0, 'e', 0, 'x', 0, '\n'}),
       true},
      {"2\n000000000001\nAnn\n", false},  // a herd data file
      {"Animal ID,Notes\n", false},       // one herd column is not a herd list
      {"Notes\nAnimal ID,Supplier\n", false},
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StartsLikeHerdCsv(c.firstBytes), c.herdList) << c.firstBytes;
  }
}

// A cell a spreadsheet could run as a formula is one that starts so and is no plain number; the
// mark export puts before it comes off again on import, and only that mark.
TEST(FormulaCells, AreMarkedUnlessAPlainNumberAndTheMarkComesOffAgain) {
  for (const char* formula : {"=HYPERLINK(\"x\")", "+Angus", "-", "-cmd|' /C calc'!A0", "@SUM(A1)",
                              "\tAngus", "\r", "-5-5", "-1e", "--5", "-.", "+e5"}) {
    EXPECT_TRUE(MayBeTakenForFormula(formula)) << formula;
    EXPECT_EQ(WithoutTextMark(std::string("'") + formula), formula) << formula;
  }
  for (const char* plain : {"-5", "-0", "+5", "-2147483648", "-2.5", "-2,5", "-.5", "-5.", "-1e+06",
                            "-3.4E38", "", "Angus", "1+1", "'=x"}) {
    EXPECT_FALSE(MayBeTakenForFormula(plain)) << plain;
  }
  for (const char* kept : {"'Brien", "'", "''=x", "=x", "x'=y"}) {
    EXPECT_EQ(WithoutTextMark(kept), kept) << kept;
  }
}

}  // namespace
