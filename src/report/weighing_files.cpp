/*
 * Reads weighing files into one list of weighings per member, or says on `err` why there is none.
 * ReadFile adds a part for a file and passes its bytes to ReadCsv or ReadWorkbook, and both push
 * rows through a WeighingListReader into the one WeighingGather shared by the files. Faults in the
 * content pile up as refusals in the parts, so one run can show those of several files.
 * PutInDayOrder sorts what was gathered and may add refusals of its own, so it runs before they
 * are printed.
 */
#include "report/weighing_files.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "command/command_files.h"
#include "command/csv_table.h"
#include "command/csv_text.h"
#include "command/file_kinds.h"
#include "command/formula_cells.h"
#include "command/herd_values.h"
#include "command/import_findings.h"
#include "command/import_report.h"
#include "command/list_rows.h"
#include "records/member_view.h"
#include "report/weighing_heading.h"
#include "report/weighing_list.h"
#include "report/weighings.h"
#include "workbook/workbook_problem.h"
#include "workbook/workbook_reader.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kNotDone = "no report was written";

// The parts read: one for a CSV file, one for each sheet of a workbook. A deque, so that a part
// stays where it is while more are added.
using Parts = std::deque<WeighingPart>;

// Hands the records of CSV text to the reader of weighings, as import hands a herd list's.
class CsvWeighingReader {
 public:
  explicit CsvWeighingReader(WeighingListReader& list, WeighingPart& part)
      : list_(list), part_(part) {}

  // SplitInPlace works on `text` itself, so the blank test and the choice of separator come before
  // it. Once a heading row has been refused neither branch is taken, and the remaining records
  // pass without effect.
  void Record(std::span<char> text, const CsvRecords::Record& record, int row) {
    const std::string_view whole(text.data(), text.size());
    if (list_.SeekingHeading()) {
      if (IsBlankRecord(whole)) {
        return;
      }
      // Chosen anew for each row tried as a heading, since a title line above it may hold other
      // marks; data rows are split by the accepted heading's separator.
      const char separator = ChooseSeparator(whole);
      WeighingHeadingReader heading(row, separator, part_.places);
      CellSplitter::SplitInPlace(
          text, separator,
          [&heading](std::size_t place, std::string_view cell) { heading.Cell(place, cell); });
      list_.HeadingRow(heading.Finish());
    } else if (list_.HeadingFound()) {
      list_.StartRow(row);
      const bool closed = CellSplitter::SplitInPlace(
          text, part_.heading.separator, [this](std::size_t place, std::string_view cell) {
            list_.Cell(place, WithoutTextMark(cell));
          });
      // A row with an unclosed quote is refused whole; EndRow is skipped so that its cells are
      // neither gathered nor reported a second time.
      if (!closed) {
        list_.RefuseRow(row, std::string(UnclosedQuote(record.endsInQuotes)));
        return;
      }
      list_.EndRow();
    }
  }

  [[nodiscard]] std::optional<char> Separator() const {
    return list_.HeadingFound() ? std::optional(part_.heading.separator) : std::nullopt;
  }

 private:
  WeighingListReader& list_;
  WeighingPart& part_;
};

void RefuseFile(WeighingPart& part, std::string text) {
  part.refusals.Add({0, -1, "", "", std::move(text)});
}

void ReadCsv(std::string bytes, Parts& parts, WeighingGather& gather) {
  WeighingPart& part = parts.back();
  CsvText text = DecodeCsvText(std::move(bytes));
  if (const std::string_view why = WhyNotListText(text); !why.empty()) {
    RefuseFile(part, std::string(why));
    return;
  }
  // Set before any row is read, because a refused cell names its characters by the part's
  // encoding.
  part.encoding = text.encoding;
  if (text.encoding == TextEncoding::kWindows1252) {
    part.notices.AddAboutFile({0, -1, "", "", std::string(kWindows1252Notice)});
  }
  WeighingListReader list(part, static_cast<std::uint32_t>(parts.size() - 1), gather);
  CsvWeighingReader reader(list, part);
  ReadCsvRecords(text.utf8, reader);
  list.Finish();
}

// Reads one sheet; false when it has no heading row of weighings.
bool ReadSheet(Workbook& book, std::size_t index, WeighingPart& part, std::uint32_t partIndex,
               WeighingGather& gather, WorkbookError& error) {
  WeighingListReader list(part, partIndex, gather);
  error = book.ReadSheet(index, [&list, &part](const SheetRow& row) {
    const int number = static_cast<int>(row.number);
    if (list.SeekingHeading()) {
      // The comma separates nothing in a sheet: it makes DecimalComma false, so a text cell is
      // read as 412.5 and not as 412,5.
      WeighingHeadingReader heading(number, ',', part.places);
      for (const SheetCell& cell : row.cells) {
        heading.Cell(cell.column, cell.value.text);
      }
      list.HeadingRow(heading.Finish());
      return true;
    }
    if (!list.HeadingFound()) {
      return false;  // its heading row was refused
    }
    list.StartRow(number);
    for (const SheetCell& cell : row.cells) {
      list.Cell(cell.column, cell.value.text, &cell.value);
    }
    list.EndRow();
    return true;
  });
  // Finish would refuse a sheet without a heading row, so it is not called for one; ReadWorkbook
  // drops the sheet instead.
  if (list.SeekingHeading()) {
    return false;
  }
  list.Finish();
  return true;
}

void ReadWorkbook(std::string bytes, Parts& parts, WeighingGather& gather) {
  // The file's own part stays in front of its sheets' parts and takes the refusals that concern
  // the whole workbook.
  WeighingPart& file = parts.back();
  WorkbookError error;
  const std::unique_ptr<Workbook> book = Workbook::Open(std::move(bytes), error);
  if (!book) {
    RefuseFile(file, DescribeError(error));
    return;
  }
  bool any = false;
  for (std::size_t index = 0; index < book->SheetNames().size(); ++index) {
    WeighingPart& sheet = parts.emplace_back();
    sheet.file = file.file;
    sheet.places = FilePlaces(book->SheetNames()[index]);
    const bool read =
        ReadSheet(*book, index, sheet, static_cast<std::uint32_t>(parts.size() - 1), gather, error);
    if (error.Failed()) {
      RefuseFile(file, DescribeError(error));
      return;
    }
    if (read) {
      any = true;
    } else {
      // No weighing carries this part's number, since rows are gathered only below an accepted
      // heading, so the next sheet can take it over.
      parts.pop_back();  // a sheet of something else
    }
  }
  if (!any) {
    RefuseFile(file, "has no sheet with a header row naming " + MissingHeadings({}));
  }
}

// False only when the file cannot be read, which ends the whole run; faults in its content become
// refusals and the next file is still read.
bool ReadFile(const fs::path& path, Parts& parts, WeighingGather& gather, std::ostream& err) {
  static_assert(kLargestWorkbookFile == kLargestCsvText, "one limit for either kind of file");
  std::optional<std::string> bytes = ReadWholeFile(path, kLargestCsvText, err);
  if (!bytes) {
    return false;
  }
  WeighingPart& part = parts.emplace_back();
  part.file = Shown(path);
  if (FindSpreadsheetKind(*bytes)) {
    ReadWorkbook(std::move(*bytes), parts, gather);
  } else {
    ReadCsv(std::move(*bytes), parts, gather);
  }
  return true;
}

// Absorbs the rounding of a conversion from pounds: 100 lb and 45.359237 kg agree, as the slack
// there is about 0.000000045 kg, while 45.36 kg differs by 0.00076 and counts as another weight.
// Both weights must be positive.
bool SameWeight(double one, double other) {
  constexpr double kSlack = 1e-9;
  return std::abs(one - other) <= kSlack * std::max(one, other);
}

// Puts each member's weighings in day order, one a day, into `weighings`; refuses a day with two
// different weights in the part of the later one, naming the earlier.
void PutInDayOrder(std::vector<ReadWeighing>& read, Parts& parts, HerdWeighings& weighings) {
  // Stable, so that of two weighings on one day the one that came first in `read` is kept and the
  // other is judged against it.
  std::ranges::stable_sort(read, [](const ReadWeighing& one, const ReadWeighing& other) {
    return std::pair(one.member, one.day) < std::pair(other.member, other.day);
  });
  const ReadWeighing* kept = nullptr;
  for (const ReadWeighing& weighing : read) {
    // `kept` stays put here, so 400, 400 and 410 on one day drop the second in silence and refuse
    // the third against the first.
    if (kept != nullptr && kept->member == weighing.member && kept->day == weighing.day) {
      if (!SameWeight(kept->kg, weighing.kg)) {
        WeighingPart& part = parts.at(weighing.part);
        const WeighingPart& earlier = parts.at(kept->part);
        const auto weight = static_cast<std::size_t>(WeighingColumn::kWeight);
        // Gathered weights are in kilograms; dividing gives back the column's own figure, so that
        // 408.233133 kg becomes 900 again.
        const bool pounds = part.heading.unit == WeightUnit::kPounds;
        part.refusals.Add({weighing.row, static_cast<int>(part.heading.places.at(weight)),
                           part.heading.names.at(weight),
                           PlainDecimal(pounds ? weighing.kg / kKilogramsPerPound : weighing.kg),
                           "the same animal weighs " + PlainDecimal(kept->kg) +
                               " kg on the same day in " + earlier.file + ": " +
                               earlier.places.Of({kept->row, -1, "", "", ""}) +
                               "; delete the wrong one"});
      }
      continue;
    }
    weighings.byMember.at(weighing.member).push_back({weighing.day, weighing.kg});
    kept = &weighing;
  }
}

std::string Counted(std::size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace

std::optional<HerdWeighings> ReadWeighingFiles(const std::vector<fs::path>& files,
                                               MemberView members, std::ostream& err) {
  // One gather for all files, so that a day weighed twice is noticed across files and the limit
  // holds for their sum.
  WeighingGather gather(members);
  Parts parts;
  for (const fs::path& file : files) {
    if (!ReadFile(file, parts, gather, err)) {
      err << kNotDone << '\n';
      return std::nullopt;
    }
  }
  HerdWeighings weighings{.given = true, .byMember = {}};
  // A member without weighings keeps an empty list, and PutInDayOrder can index by member number.
  weighings.byMember.resize(gather.MemberCount());
  PutInDayOrder(gather.Weighings(), parts, weighings);
  bool refused = false;
  for (const WeighingPart& part : parts) {
    refused = refused || !part.refusals.empty();
    ReportFindings(err, part.file, part.places, part.refusals);
  }
  if (gather.Counted() > kMostWeighings) {
    err << "herd report: the weighing files hold " << gather.Counted()
        << " weighings, more than the " << kMostWeighings << " read in all\n";
    refused = true;
  }
  if (refused) {
    err << kNotDone << '\n';
    return std::nullopt;
  }
  for (const WeighingPart& part : parts) {
    ReportNotices(err, part.file, part.places, part.notices);
  }
  if (gather.LeftOutCount() > 0) {
    err << "herd report: " << Counted(gather.LeftOutCount(), "weighing", "weighings")
        << " left out: " << gather.LeftOutText() << '\n';
  }
  // Counted after PutInDayOrder, so the same weight given twice for a day counts once.
  std::size_t read = 0;
  std::size_t animals = 0;
  for (const std::vector<Weighing>& member : weighings.byMember) {
    read += member.size();
    animals += member.empty() ? 0U : 1U;
  }
  err << "herd report: " << Counted(read, "weighing", "weighings") << " of "
      << Counted(animals, "animal", "animals") << " read from "
      << Counted(files.size(), "file", "files") << "; " << gather.LeftOutCount() << " left out\n";
  return weighings;
}
