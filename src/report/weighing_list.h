#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "command/csv_text.h"
#include "command/import_findings.h"
#include "records/member_view.h"
#include "report/weighing_heading.h"
#include "report/weighings.h"
#include "workbook/cell_value.h"

// At most this many weighings are read from all the files of a report together.
inline constexpr std::size_t kMostWeighings = 100'000;

// One list of weighings as a message names its places: a CSV file, or a sheet of a workbook,
// with what was found in it.
struct WeighingPart {
  std::string file;  // the file's name as a message shows it
  FilePlaces places;
  TextEncoding encoding = TextEncoding::kUtf8;
  FindingList refusals;
  NoticeList notices;
  WeighingHeading heading;  // once found
};

// A weighing as a row gives it, before the files are put together.
struct ReadWeighing {
  std::uint32_t member = 0;  // the member's place in the herd
  std::chrono::sys_days day;
  double kg = 0.0;
  std::uint32_t part = 0;  // the WeighingPart it was read from
  int row = 0;
};

// The weighings of every file, gathered for the herd: the animals they belong to, those left out
// and why, with the first few of each kind to name.
class WeighingGather {
 public:
  explicit WeighingGather(MemberView members);

  // The member whose Animal ID the cell gives, read as import reads IDs once spaces and dashes
  // are dropped; a 15- or 16-digit electronic ID is the member whose ID is its last 12 digits.
  [[nodiscard]] std::optional<std::uint32_t> MemberOf(std::string_view idCell) const;
  // True when the day is within the member's time on the farm, as far as its dates say.
  [[nodiscard]] bool OnFarmThen(std::uint32_t member, std::chrono::sys_days day) const;

  // Why a weighing was left out, and whom or where it names.
  enum class LeftOut : std::uint8_t { kNotInHerd, kOutsideStay, kNoWeight };
  void Leave(LeftOut why, std::string named);
  // Counts one more weighing read; false once there are more than kMostWeighings.
  bool CountWeighing() { return ++counted_ <= kMostWeighings; }
  void Add(const ReadWeighing& weighing) { weighings_.push_back(weighing); }

  [[nodiscard]] std::size_t Counted() const { return counted_; }
  [[nodiscard]] std::vector<ReadWeighing>& Weighings() { return weighings_; }
  [[nodiscard]] std::size_t MemberCount() const { return stays_.size(); }
  [[nodiscard]] std::size_t LeftOutCount() const;
  // "9 of animals not in the herd (such as 372000999999999), 2 dated ..."; empty for none.
  [[nodiscard]] std::string LeftOutText() const;

 private:
  struct Stay {
    std::optional<std::chrono::sys_days> bought;
    std::optional<std::chrono::sys_days> sold;
  };
  struct Kind {
    std::size_t count = 0;
    std::vector<std::string> named;
  };

  std::unordered_map<std::string, std::uint32_t> members_;
  std::vector<Stay> stays_;
  std::vector<ReadWeighing> weighings_;
  std::array<Kind, 3> leftOut_;
  std::size_t counted_ = 0;
};

// Reads one list of weighings row by row, whatever file holds it: first the rows up to its
// heading row, each read as one (HeadingRow), then the weighings, given cell by cell (StartRow,
// Cell, EndRow).
class WeighingListReader {
 public:
  WeighingListReader(WeighingPart& part, std::uint32_t partIndex, WeighingGather& gather)
      : part_(part), partIndex_(partIndex), gather_(gather) {}

  [[nodiscard]] bool SeekingHeading() const { return !found_ && !refused_; }
  [[nodiscard]] bool HeadingFound() const { return found_; }

  void HeadingRow(WeighingHeadingReading reading);

  // A row under the heading row: its cells at their places (from 0), a workbook's with the
  // value as typed. Views are kept until EndRow.
  void StartRow(int row);
  void Cell(std::size_t place, std::string_view text, const CellValue* typed = nullptr);
  void EndRow();
  // A row that cannot be split into cells.
  void RefuseRow(int row, std::string text);

  // The refusal of a list without a heading row, once it has ended.
  void Finish();

 private:
  struct Held {
    std::string_view text;
    const CellValue* typed = nullptr;
  };
  [[nodiscard]] const Held& CellOf(WeighingColumn column) const {
    return cells_.at(static_cast<std::size_t>(column));
  }
  // Refuses the cell of the column; false.
  bool Refuse(WeighingColumn column, std::string_view why);
  [[nodiscard]] std::optional<double> Kilograms();
  [[nodiscard]] std::optional<double> WeightNumber(std::string_view text);
  [[nodiscard]] std::optional<std::chrono::sys_days> Day();
  [[nodiscard]] std::optional<std::chrono::sys_days> DayOfText(std::string_view text);
  // The member the row's ID cells name; false once refused. `member` is none for an animal not
  // in the herd.
  bool Member(std::optional<std::uint32_t>& member);
  [[nodiscard]] std::string Place() const;

  WeighingPart& part_;
  std::uint32_t partIndex_;
  WeighingGather& gather_;
  bool found_ = false;
  bool refused_ = false;
  int closest_ = 0;
  WeighingHeading closestHeading_;  // the row that named the most columns, while none is whole
  int firstFilled_ = 0;
  bool monthFirst_ = false;  // the date column showed itself month first, which was said once
  int row_ = 0;
  bool anyValue_ = false;
  std::array<Held, kWeighingColumnCount> cells_;
};
