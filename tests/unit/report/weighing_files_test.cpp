/*
 * Runs ReadWeighingFiles on real files and checks both the weighings it returns and the exact
 * messages it writes. Read does the round trip: it writes the named files, has them read against a
 * herd and hands back the result beside the message text. Weighings are found by an animal's place
 * in the herd, so the tests lean on the order in Herd: 0 for 101, 1 for 102 and 2 for
 * 123456789012. Input that is refused gives no weighings at all, while rows merely left out are
 * counted in the messages and the rest is kept.
 */
#include "report/weighing_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "../workbook/workbook_test_support.h"
#include "file_test_support.h"
#include "record_builder.h"
#include "records/farm_animal.h"
#include "report/weighings.h"
#include "workbook/sheet_to_write.h"
#include "workbook/workbook_writer.h"

namespace {

namespace chrono = std::chrono;

// Kilograms in a pound, exact by definition. The expected weights are worked out from it, so 900
// lb is 408.2331 kg.
constexpr double kPound = 0.45359237;

// Three animals bought on 1 March 2024: 101 still on the farm, 102 sold on 30 September 2024,
// 123456789012 on the farm.
std::vector<FarmAnimal> Herd() {
  // The IDs are held at their full twelve digits. The files below write the first one as 101, 0101
  // or with more digits in front, and each form has to lead back to this record. The order
  // matters, as tests name an animal by its index here.
  return {RecordBuilder().Id("000000000101").Bought("01/03/24").Build(),
          RecordBuilder()
              .Id("000000000102")
              .Bought("01/03/24")
              .Sold("30/09/24")
              .WeightOut(600)
              .PricePerKg(4.0F)
              .SoldFlag(1)
              .Build(),
          RecordBuilder().Id("123456789012").Bought("01/03/24").Build()};
}

// The weighings are empty when the files are refused. The text is filled either way: after a
// successful reading it holds the notes on skipped rows and the totals.
struct Outcome {
  std::optional<HerdWeighings> weighings;
  std::string err;
};

// Writes the files (name, content) in a scratch folder and reads them as weighing files.
Outcome Read(const std::vector<std::pair<std::string, std::string>>& files,
             const std::vector<FarmAnimal>& herd = Herd()) {
  // Has to come before the files are written: they are named without a folder, so where they land
  // depends on it.
  const ScratchFolder folder;
  std::vector<std::filesystem::path> paths;
  for (const auto& [name, content] : files) {
    // Binary mode keeps line ends and the zero bytes of UTF-16 and workbooks just as the test
    // gives them. The stream is a temporary that closes at the end of the statement, so the
    // content is on disk before the reading starts.
    std::ofstream(name, std::ios::binary) << content;
    paths.emplace_back(name);
  }
  std::ostringstream err;
  Outcome outcome{ReadWeighingFiles(paths, herd, err), {}};
  outcome.err = err.str();
  return outcome;
}

// A member's weighings as "dd/mm/yyyy kg" with the weight to four decimals.
std::vector<std::string> Shown(const HerdWeighings& weighings, std::size_t member) {
  std::vector<std::string> shown;
  // at() throws if the reading gave this member no entry, so a wrong count fails the test instead
  // of reading past the end. The order is kept as found, which makes the comparisons check that
  // too.
  for (const Weighing& weighing : weighings.byMember.at(member)) {
    const chrono::year_month_day day(weighing.day);
    // Room for the 19 characters of "05/04/2024 412.5000" and more; a longer text would be cut by
    // snprintf, not written past the end.
    char text[32];
    std::snprintf(text, sizeof text, "%02u/%02u/%d %.4f", static_cast<unsigned>(day.day()),
                  static_cast<unsigned>(day.month()), static_cast<int>(day.year()), weighing.kg);
    shown.emplace_back(text);
  }
  return shown;
}

// ASCII text as UTF-16, little endian.
std::string Utf16(std::string_view text) {
  // Each character is followed by a zero byte, which is right for ASCII alone: "T" becomes 54 00.
  // No byte order mark is added, so the caller puts FF FE in front.
  std::string units;
  for (const char c : text) {
    units += c;
    units += '\0';
  }
  return units;
}

// Must use the same four decimals as Shown, since its result is compared with that text: 1100 lb
// gives "498.9516" in both.
std::string Kg(double kg) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", kg);
  return text;
}

TEST(WeighingFilesTest, ReadsAScaleSessionWithLinesAboveTheHeadingAndElectronicIds) {
  // Row 2 holds the word Date but names neither an animal nor a weight, so the header is row 4.
  // The electronic IDs have three or four digits, and once a space, ahead of the animal's own
  // twelve, and it is those twelve that match. The last row has the same form, but its twelve
  // digits belong to no animal of the herd.
  const Outcome read = Read({{"scale.csv",
                              "Session,Spring weighing\r\nDate,05/04/2024\r\n\r\n"
                              "EID,Date,Time,Weight (kg),Notes\r\n"
                              "372 000000000101,05/04/2024,08:31,412.5,\r\n"
                              "372000000000102,05/04/2024,08:33,398,lame\r\n"
                              "9826000000000101,2024-05-20,09:10,431,\r\n"
                              "372999999999999,05/04/2024,08:40,350,\r\n"}});
  ASSERT_TRUE(read.weighings) << read.err;
  EXPECT_TRUE(read.weighings->given);
  EXPECT_EQ(Shown(*read.weighings, 0),
            (std::vector<std::string>{"05/04/2024 412.5000", "20/05/2024 431.0000"}));
  EXPECT_EQ(Shown(*read.weighings, 1), std::vector<std::string>{"05/04/2024 398.0000"});
  EXPECT_TRUE(read.weighings->byMember.at(2).empty());
  // The blank row 3 is counted, so the row numbers are those of the file. Columns that are not
  // used are named once, and an animal from elsewhere does not stop the reading.
  EXPECT_EQ(read.err,
            "scale.csv: rows 1 to 3, above the header row (row 4), skipped\n"
            "scale.csv: row 4: not weighing columns, so not read: \"Time\", \"Notes\"\n"
            "herd report: 1 weighing left out: 1 of animals not in the herd "
            "(ID 372999999999999)\n"
            "herd report: 3 weighings of 2 animals read from 1 file; 1 left out\n");
}

// The forms a farmer's or a scale's file takes, each giving the same weighings of 101.
TEST(WeighingFilesTest, ReadsEveryFormOfIdWeightAndDate) {
  struct Case {
    std::string what;
    std::string csv;
    std::vector<std::string> expected;
  };
  // Dates are read day first, so 5/4/24 is 5 April 2024, and a time in the date cell is dropped.
  // Where semicolons or tabs split the cells, a comma can be the decimal mark: 412,5 gives
  // 412.5000. A unit in a cell is accepted when it agrees with the heading. The row with visual ID
  // 999 counts because its electronic ID is known; two IDs that belong to different animals of the
  // herd are refused in a later test.
  const std::vector<Case> cases = {
      {"a farmer's sheet: semicolons, decimal commas, IDs without their zeros",
       "Tag;Date;Weight\n101;5/4/24;412,5\n0101;05.06.2024;450\n",
       {"05/04/2024 412.5000", "05/06/2024 450.0000"}},
      {"pounds in the heading",
       "Animal ID,Weigh date,Weight (lb)\n101,2024-04-05,900\n",
       {"05/04/2024 " + Kg(900 * kPound)}},
      {"pounds as the heading, a unit in the cell",
       "VID,Date weighed,lbs\n101,5-Apr-2024,900 lb\n",
       {"05/04/2024 " + Kg(900 * kPound)}},
      {"kilograms as the heading, a unit in the cell",
       "ID,Date,kg\n101,5 April 2024,412 kg\n",
       {"05/04/2024 412.0000"}},
      {"the moment of each weighing in its date cell",
       "ID,Date,Weight\n101,05/04/2024 08:31,412\n101,2024-04-06T8:02:59,413\n"
       "101,7 April 2024 17:45,414\n",
       {"05/04/2024 412.0000", "06/04/2024 413.0000", "07/04/2024 414.0000"}},
      {"dashes and spaces in a tag, quoted cells",
       "Tag number,Date,Live weight\n\"0000-0000 0101\",05/04/2024,\"412\"\n",
       {"05/04/2024 412.0000"}},
      {"a visual and an electronic ID, either enough",
       "Visual ID,Electronic ID,Date,Wt\n101,,05/04/2024,400\n,372000000000101,06/04/2024,401\n"
       "999,372000000000101,07/04/2024,402\n",
       {"05/04/2024 400.0000", "06/04/2024 401.0000", "07/04/2024 402.0000"}},
      {"Excel's Unicode Text: UTF-16 with tabs",
       std::string("\xFF\xFE", 2) + Utf16("Tag\tDate\tWeight\r\n101\t05/04/2024\t412,5\r\n"),
       {"05/04/2024 412.5000"}},
  };
  for (const Case& each : cases) {
    const Outcome read = Read({{"weights.csv", each.csv}});
    // Stops the whole test at the first refused case, since the next line would read an empty
    // optional. The message printed is the reader's own reason.
    ASSERT_TRUE(read.weighings) << each.what << ": " << read.err;
    EXPECT_EQ(Shown(*read.weighings, 0), each.expected) << each.what;
  }
}

TEST(WeighingFilesTest, ReadsEverySheetOfAWorkbookWithAWeighingHeading) {
  // Keeps the text in the cell itself, so the sheet needs no shared string table. It goes in
  // unescaped and must not hold "<" or "&".
  const auto inlineCell = [](const std::string& reference, const std::string& text) {
    return "<c r=\"" + reference + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
  };
  // Row 2 is absent from the XML but still counts, so the header is row 3 and the message speaks
  // of rows 1 to 2. The ID is a number cell here; a double holds its twelve digits exactly.
  const std::string spring =
      "<sheetData><row r=\"1\">" + inlineCell("A1", "Spring session") + "</row><row r=\"3\">" +
      inlineCell("A3", "Tag") + inlineCell("B3", "Date") + inlineCell("C3", "Weight") +
      "</row><row r=\"4\"><c r=\"A4\"><v>123456789012</v></c>" + inlineCell("B4", "05/04/2024") +
      "<c r=\"C4\"><v>380.5</v></c></row></sheetData>";
  // This sheet has other headings and another unit than the first, so columns and units must be
  // worked out for each sheet by itself: 1100 lb becomes 498.9516 kg.
  const std::string autumn = "<sheetData><row r=\"1\">" + inlineCell("A1", "EID") +
                             inlineCell("B1", "Date") + inlineCell("C1", "Weight (lb)") +
                             "</row><row r=\"2\">" + inlineCell("A2", "372123456789012") +
                             inlineCell("B2", "2024-09-01") +
                             "<c r=\"C2\"><v>1100</v></c></row></sheetData>";
  // A sheet without a weighing heading is passed over with no message, as long as another sheet in
  // the workbook has one.
  const std::string notes =
      "<sheetData><row r=\"1\">" + inlineCell("A1", "Feed bought") + "</row></sheetData>";
  const Outcome read =
      Read({{"farm.xlsx", MakeXlsx({{"Spring", spring}, {"Notes", notes}, {"Autumn", autumn}})}});
  ASSERT_TRUE(read.weighings) << read.err;
  EXPECT_EQ(Shown(*read.weighings, 2),
            (std::vector<std::string>{"05/04/2024 380.5000", "01/09/2024 " + Kg(1100 * kPound)}));
  EXPECT_EQ(read.err,
            "farm.xlsx: Spring, rows 1 to 2, above the header row (row 3), skipped\n"
            "herd report: 2 weighings of 1 animal read from 1 file; 0 left out\n");
}

TEST(WeighingFilesTest, ReadsAWorkbooksTypedDatesAndNumbers) {
  // One ID is text and the other a number. A number cell can't keep leading zeros, so 102 has to
  // match 000000000102.
  SheetToWrite sheet{"Weights",
                     {{"Tag"}, {"Date"}, {"Weight"}},
                     {{CellToWrite::Text("101"), CellToWrite::Date(chrono::year{2024} / 4 / 5),
                       CellToWrite::Amount(412.25)},
                      {CellToWrite::Whole(102), CellToWrite::Date(chrono::year{2024} / 6 / 1),
                       CellToWrite::Whole(455)}}};
  for (const WorkbookKind kind : {WorkbookKind::kXlsx, WorkbookKind::kOds}) {
    // The name has no extension, so the kind of workbook has to be told from the content.
    const Outcome read = Read({{"weights", WriteWorkbook(sheet, kind).bytes}});
    ASSERT_TRUE(read.weighings) << read.err;
    EXPECT_EQ(Shown(*read.weighings, 0), std::vector<std::string>{"05/04/2024 412.2500"});
    EXPECT_EQ(Shown(*read.weighings, 1), std::vector<std::string>{"01/06/2024 455.0000"});
  }
}

TEST(WeighingFilesTest, LeavesOutWeighingsOfOtherAnimalsAndOutsideTheirStay) {
  // None of these rows stops the reading. The stay includes both its ends: 102 keeps its weighing
  // of 30/09/2024, the day of sale, and loses the one of 01/10/2024.
  const Outcome read = Read({{"scale.csv",
                              "ID,Date,Weight\n"
                              "101,29/02/2024,300\n"  // the day before it was bought
                              "101,01/03/2024,301\n"  // the day it was bought
                              "102,30/09/2024,600\n"  // the day it was sold
                              "102,01/10/2024,601\n"  // the day after
                              "UK123456,01/04/2024,350\n"
                              ",01/04/2024,350\n"
                              "101,02/04/2024,\n"
                              "555,01/04/2024,350\n"
                              "556,01/04/2024,350\n"}});
  ASSERT_TRUE(read.weighings) << read.err;
  EXPECT_EQ(Shown(*read.weighings, 0), std::vector<std::string>{"01/03/2024 301.0000"});
  EXPECT_EQ(Shown(*read.weighings, 1), std::vector<std::string>{"30/09/2024 600.0000"});
  // 4 + 2 + 1 make the 7 left out. Of the four animals not in the herd three are named before the
  // "...", and the one without an ID is named by its row.
  EXPECT_EQ(read.err,
            "herd report: 7 weighings left out: 4 of animals not in the herd (ID UK123456, "
            "scale.csv: row 7, ID 555, ...); 2 dated before the animal was bought or after it was "
            "sold (scale.csv: row 2, scale.csv: row 5); 1 without a weight (scale.csv: row 8)\n"
            "herd report: 2 weighings of 2 animals read from 1 file; 7 left out\n");
}

TEST(WeighingFilesTest, KeepsOneWeighingADay) {
  // 412 and 412.0 are compared as numbers, so the second is a repeat. It is dropped without being
  // counted as left out, which is why the total says 1 weighing and 0 left out.
  const Outcome same = Read({{"one.csv", "ID,Date,Weight\n101,05/04/2024,412\n"},
                             {"two.csv", "ID,Date,Weight\n101,05/04/2024,412.0\n"}});
  ASSERT_TRUE(same.weighings) << same.err;
  EXPECT_EQ(Shown(*same.weighings, 0), std::vector<std::string>{"05/04/2024 412.0000"});
  EXPECT_EQ(same.err, "herd report: 1 weighing of 1 animal read from 2 files; 0 left out\n");

  // Here the weights differ by 3 kg, and nothing tells which is right, so everything is refused,
  // the sound weighing of 102 included. The match is made on the animal and the day as read, not
  // as written: 101 and 000000000101 are one animal, 05/04/2024 and 2024-04-05 one day. The blank
  // row 2 counts, which puts the conflict in row 4.
  const Outcome different = Read({{"one.csv", "ID,Date,Weight\n101,05/04/2024,412\n"},
                                  {"two.csv",
                                   "ID,Date,Weight\n\n102,06/04/2024,399\n"
                                   "000000000101,2024-04-05,415\n"}});
  EXPECT_FALSE(different.weighings);
  EXPECT_EQ(different.err,
            "two.csv: row 4, Weight \"415\": the same animal weighs 412 kg on the same day in "
            "one.csv: row 2; delete the wrong one\n"
            "no report was written\n");
}

// Each cell refused, named as import names cells; nothing is read.
TEST(WeighingFilesTest, RefusesCellsThatCannotBeRead) {
  // The expected text leaves out the closing line about the report, which the loop adds to every
  // case.
  struct Case {
    std::string csv;
    std::string err;
  };
  // Reading goes on after a refused cell, so weights of 0 and -3 give a message each, in file
  // order. Month-first dates are the exception: two such rows give one message, as it speaks of
  // the whole column. The limit is applied in kilograms after conversion: 4410 lb is 2000.34 kg
  // and just too heavy. When no row is a full header, the row that names the most is reported: row
  // 2 has Tag and Date, row 1 just Date.
  const std::vector<Case> cases = {
      {"ID,Date,Weight\n101,05/04/2024,heavy\n",
       "w.csv: row 2, Weight \"heavy\": must be a number such as 412.5\n"},
      {"ID;Date;Weight\n101;05/04/2024;heavy\n",
       "w.csv: row 2, Weight \"heavy\": must be a number such as 412.5 or 412,5\n"},
      {"ID,Date,Weight\n101,05/04/2024,\"1,012.5\"\n",
       "w.csv: row 2, Weight \"1,012.5\": must be written without thousands separators, as "
       "1012.5\n"},
      {"ID,Date,Weight\n101,05/04/2024,0\n101,06/04/2024,-3\n",
       "w.csv: row 2, Weight \"0\": must be above 0\n"
       "w.csv: row 3, Weight \"-3\": must be above 0\n"},
      {"ID,Date,Weight\n101,05/04/2024,2000.5\n",
       "w.csv: row 2, Weight \"2000.5\": is over 2000 kg, more than any animal weighs\n"},
      {"ID,Date,Weight (lb)\n101,05/04/2024,4410\n",
       "w.csv: row 2, Weight (lb) \"4410\": is 2000.34 kg, over 2000 kg, more than any animal "
       "weighs\n"},
      {"ID,Date,Weight\n101,05/04/2024,900 lb\n",
       "w.csv: row 2, Weight \"900 lb\": is in pounds, but its column is in kilograms; head the "
       "column \"Weight (lb)\" for a column of pounds\n"},
      {"ID,Date,Weight\n101,yesterday,400\n",
       "w.csv: row 2, Date \"yesterday\": must be a date, day first, such as 05/11/24, "
       "5/11/2024, 05.11.2024, 2024-11-05 or 5-Nov-24\n"},
      {"ID,Date,Weight\n101,05/04/2024 25 past 8,400\n",
       "w.csv: row 2, Date \"05/04/2024 25 past 8\": must be a date, day first, such as 05/11/24, "
       "5/11/2024, 05.11.2024, 2024-11-05 or 5-Nov-24\n"},
      {"ID,Date,Weight\n101,31/02/2024,400\n",
       "w.csv: row 2, Date \"31/02/2024\": is not a day of the calendar\n"},
      {"ID,Date,Weight\n101,,400\n",
       "w.csv: row 2, Date \"\": is empty; every weighing needs its date\n"},
      {"ID,Date,Weight\n101,04/25/2024,400\n101,04/26/2024,400\n",
       "w.csv: row 2, Date \"04/25/2024\": shows that the column holds dates month first (25 is "
       "no month); this program reads dates day first: give the column a day-first date format "
       "such as dd/mm/yyyy and save the file again\n"},
      {"Tag,EID,Date,Weight\n101,372000000000102,05/04/2024,400\n",
       "w.csv: row 2, EID \"372000000000102\": is the ID of another animal than Tag \"101\" in "
       "the same row; correct whichever is wrong\n"},
      {"ID,Date,Weight (kg),Wt\n101,05/04/2024,400,400\n",
       "w.csv: row 1, header \"Wt\": names the weight, as header cell 3 does; delete or rename "
       "one of them\n"},
      {"ID,Date,Weight (st)\n101,05/04/2024,60\n",
       "w.csv: row 1, header \"Weight (st)\": has a unit other than kilograms (kg) or pounds "
       "(lb)\n"},
      {"Animal,When,Mass\n101,05/04/2024,400\n",
       "w.csv: has no header row naming the animal (Animal ID, ID, Tag, Tag number, VID, Visual "
       "ID, EID, Electronic ID), the date (Date, Weigh date, Date weighed) and the weight "
       "(Weight, Wt, Live weight, kg, lb, lbs); is it a file of weighings?\n"},
      {"", "w.csv: is empty; a header row must name the columns\n"},
      {"Session,Date\nTag,Date,Mass\n101,05/04/2024,400\n",
       "w.csv: has no header row naming the animal, the date and the weight; the closest, row 2, "
       "does not name the weight (Weight, Wt, Live weight, kg, lb, lbs)\n"},
      {"ID,Date,Weight\n101,05/04/2024,\"400\n",
       "w.csv: row 2: a quoted cell starts here and is not closed before the end of the file\n"},
  };
  for (const Case& each : cases) {
    const Outcome read = Read({{"w.csv", each.csv}});
    EXPECT_FALSE(read.weighings) << each.csv;
    // Comparing the whole text also catches a message too many, such as a second complaint about
    // the same cell.
    EXPECT_EQ(read.err, each.err + "no report was written\n") << each.csv;
  }
}

TEST(WeighingFilesTest, RefusesMoreWeighingsThanItReads) {
  std::string csv = "ID,Date,Weight\n";
  // Counts from 0 up to and including 100000, which makes 100001 rows, one over the limit. They
  // are all the same weighing and would come down to one, so this also shows that the limit is on
  // rows read, not on weighings kept.
  for (int row = 0; row <= 100'000; ++row) {
    csv += "101,05/04/2024,400\n";
  }
  const Outcome read = Read({{"many.csv", csv}});
  EXPECT_FALSE(read.weighings);
  EXPECT_EQ(read.err,
            "herd report: the weighing files hold 100001 weighings, more than the 100000 read in "
            "all\nno report was written\n");
}

TEST(WeighingFilesTest, SaysWhyAFileCannotBeRead) {
  EXPECT_EQ(Read({{"book.xlsx", MakeXlsx({{"Notes", "<sheetData/>"}})}}).err,
            "book.xlsx: has no sheet with a header row naming the animal (Animal ID, ID, Tag, "
            "Tag number, VID, Visual ID, EID, Electronic ID), the date (Date, Weigh date, Date "
            "weighed) and the weight (Weight, Wt, Live weight, kg, lb, lbs)\n"
            "no report was written\n");
  // The folder is new, so missing.csv can't be in it. The reader is called directly because Read
  // would create the file it names.
  const ScratchFolder folder;
  std::ostringstream err;
  EXPECT_FALSE(ReadWeighingFiles({"missing.csv"}, Herd(), err));
  EXPECT_EQ(err.str(), "missing.csv: no such file\nno report was written\n");
  // One byte over 8 MiB: 8 x 1048576 + 1 = 8388609. The content is nothing but spaces and has no
  // header either, so the message also shows that the size is what gets reported.
  EXPECT_EQ(Read({{"huge.csv", std::string((std::size_t{8} << 20U) + 1, ' ')}}).err,
            "huge.csv: is too large, more than 8 MiB\nno report was written\n");
}

}  // namespace
