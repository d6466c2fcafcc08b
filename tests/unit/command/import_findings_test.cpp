/*
 * Checks how an import's findings are collected, ordered and cut down to what a user can read.
 * FindingList keeps the first findings by place and counts the rest; NoticeList puts notices about
 * the file first, then warnings, then readings, and merges readings when the list grows too long.
 * FilePlaces words the place of a finding, and ShownValue makes a cell's text fit to print.
 * Callers may ask first whether a finding need only be counted, and add it when the answer is no.
 */
#include "command/import_findings.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(ImportFindings, TheFirstInRowAndColumnOrderAreKeptTheRestCounted) {
  FindingList list;
  // Rows arrive last to first, so later additions must push out ones already kept. The 39 rows
  // give two findings each, 78 in all, and the file's own makes 79. Order -1 sorts a finding about
  // the whole row before those of its columns, and row 0 sorts before every row.
  for (int row = 40; row >= 2; --row) {
    list.Add({row, 3, "Cost", "x", "late"});
    list.Add({row, -1, "", "", "row"});
  }
  list.Add({0, -1, "", "", "file"});
  EXPECT_EQ(list.size(), 79U);
  ASSERT_EQ(list.Kept().size(), FindingList::kShownFindings);
  EXPECT_EQ(list.Kept()[0].text, "file");
  EXPECT_EQ(list.Kept()[1].text, "row");
  EXPECT_EQ(list.Kept()[2].text, "late");
  EXPECT_EQ(list.Kept().back().row, 11);
  EXPECT_TRUE(list.CountIfNotKept(11, 3));   // after the last kept one: only counted
  EXPECT_FALSE(list.CountIfNotKept(10, 3));  // before it: to be added
  // The call that returned true raised the count from 79 to 80 by itself; the one that returned
  // false left it alone, so its caller must still add the finding.
  EXPECT_EQ(list.size(), 80U);
}

ImportFinding Reading(int row, int order, std::string column, std::string value) {
  return {row, order, std::move(column), std::move(value), "read as x"};
}

TEST(NoticeList, ListedOneByOneWhileTheyFit) {
  NoticeList notices;
  notices.AddReading(Reading(2, 2, "Bought date", "5/3/2024"), Reading::kDayFirst, "05/03/24");
  notices.AddWarning({9, 0, "Animal ID", "Total", "a totals row, skipped"});
  notices.AddAboutFile({0, -1, "", "", "is not UTF-8 text"});
  notices.AddReading(Reading(3, 2, "Bought date", "6/3/2024"), Reading::kDayFirst, "06/03/24");
  const NoticeList::Shown shown = notices.Lines();
  // The warning of row 9 comes before the readings of rows 2 and 3, because the kind of notice
  // outranks the row.
  ASSERT_EQ(shown.lines.size(), 4U);
  EXPECT_EQ(shown.lines[0].text, "is not UTF-8 text");      // about the file, first
  EXPECT_EQ(shown.lines[1].text, "a totals row, skipped");  // then a value that may be wrong
  EXPECT_EQ(shown.lines[2].row, 2);
  EXPECT_EQ(shown.lines[3].row, 3);
  EXPECT_EQ(shown.left, 0U);
}

TEST(NoticeList, GroupedByColumnAndKindWhenTheyDoNotFit) {
  NoticeList notices;
  for (int row = 2; row < 302; ++row) {
    // The count call comes first and the reading is built only when it returns false; adding after
    // a true result would count the same reading twice.
    if (!notices.CountReadingIfNotKept(row, 2, Reading::kDayFirst)) {
      notices.AddReading(Reading(row, 2, "Bought date", "5/3/2024"), Reading::kDayFirst,
                         "05/03/24");
    }
    if (row == 40 && !notices.CountReadingIfNotKept(row, 4, Reading::kSexWord)) {
      notices.AddReading(Reading(row, 4, "Sex", "Heifer"), Reading::kSexWord, "f");
    }
    if (row > 100 && !notices.CountReadingIfNotKept(row, 2, Reading::kMonthName)) {
      notices.AddReading(Reading(row, 2, "Bought date", "5-Mar-24"), Reading::kMonthName,
                         "05/03/24");
    }
  }
  notices.AddWarning({250, 2, "Bought date", "31/2/2022", "is not a day of the calendar"});
  // Rows 2 to 301 give 300 day-first dates, row 40 one Sex word, rows 101 to 301 give 201 month
  // names, and the warning adds one. Groups follow the row of their first reading, so Sex from row
  // 40 stands between two groups of the same column.
  EXPECT_EQ(notices.size(), 300U + 1 + 201 + 1);
  const NoticeList::Shown shown = notices.Lines();
  std::vector<std::string> texts;
  for (const ImportFinding& line : shown.lines) {
    texts.push_back(line.text);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "is not a day of the calendar",
                       "Bought date: 300 dates read day first, such as row 2 5/3/2024 as 05/03/24",
                       "read as x",  // the one Sex reading, as it is
                       "Bought date: 201 dates read with the month's name, such as row 101 "
                       "5-Mar-24 as 05/03/24"}));
  EXPECT_EQ(shown.left, 0U);
  // In a workbook, the example is named by its cell on its sheet.
  EXPECT_EQ(notices.Lines(FilePlaces("Herd 2025")).lines[1].text,
            "Bought date: 300 dates read day first, such as 'Herd 2025'!C2 5/3/2024 as 05/03/24");
}

// How messages name places: rows of a CSV file by number; a workbook's cells as the spreadsheet
// shows them, on their sheet.
TEST(FilePlaces, RowsAndCellsOfEachKindOfFile) {
  const FilePlaces csv;
  const FilePlaces sheet("Herd");
  const ImportFinding cell{7, 3, "Breed", "x", "why"};
  const ImportFinding row{7, -1, "", "", "why"};
  const ImportFinding file{0, -1, "", "", "why"};
  EXPECT_EQ(csv.Of(cell), "row 7");
  EXPECT_EQ(csv.Of(row), "row 7");
  EXPECT_EQ(csv.Of(file), "");
  // Column positions count from zero while messages count from one, so 4 is shown as column 5 or
  // as column E.
  EXPECT_EQ(csv.Column(4), "column 5");
  EXPECT_EQ(csv.HeaderCell(1, 5), "header cell 6");
  EXPECT_EQ(sheet.Of(cell), "Herd!D7");
  EXPECT_EQ(sheet.Of(row), "Herd, row 7");
  EXPECT_EQ(sheet.Of(file), "");
  EXPECT_EQ(sheet.Column(4), "column E");
  EXPECT_EQ(sheet.HeaderCell(1, 5), "header cell F1");
}

TEST(NoticeList, AtMostAScreenfulThenTheCountOfTheRest) {
  NoticeList notices;
  for (int row = 2; row < 40; ++row) {
    notices.AddWarning({row, 1, "Sold date", "01/01/20", "is before the Bought date"});
    notices.AddReading(Reading(row, 3, "Sex", "cow"), Reading::kSexWord, "f");
  }
  const NoticeList::Shown shown = notices.Lines();
  // Warnings are not merged: those of rows 2 to 21 fill all 20 lines. The other 18 warnings and
  // the 38 readings make the 56 left over.
  EXPECT_EQ(shown.lines.size(), NoticeList::kShownLines);
  EXPECT_EQ(shown.lines.back().row, 21);
  EXPECT_EQ(shown.left, 38U + 38U - 20U);
}

TEST(ImportFindings, ValuesShownSafelyAndCut) {
  EXPECT_EQ(ShownValue("Se\xC3\xA1n"), "Se\xC3\xA1n");
  EXPECT_EQ(ShownValue("a\x1b[2Jb"), "a\xEF\xBF\xBD[2Jb");
  EXPECT_EQ(ShownValue("\xC2\x9B"), "\xEF\xBF\xBD");
  // The accented letter takes bytes 40 and 41, so a cut after 40 bytes would split it; it is
  // dropped whole instead.
  const std::string longName = std::string(39, 'a') + "\xC3\xA1" + "bcd";
  EXPECT_EQ(ShownValue(longName), std::string(39, 'a') + "...");
}

}  // namespace
