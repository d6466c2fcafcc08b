#include "storage/herd_file_text.h"

#include <istream>
#include <limits>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "records/record_fields.h"
#include "text/number_text.h"

namespace {

// Whether the value of `field` is followed by a whole line, and so must take its line end.
constexpr bool LineFollows(RecordField field) {
  const std::size_t next = static_cast<std::size_t>(field) + 1;
  return next < kRecordFields.size() && kRecordFields.at(next).kind == FieldKind::kLine;
}

// The blanks before a word or a number include the line end of the value before it.
static_assert(kRecordFields.front().kind != FieldKind::kLine,
              "a record begins with a word or a number");

// Reads the values of a herd data file one by one, each the way the format stores it. Once a
// value cannot be read, nothing more is read and the reader is no longer good.
class HerdFileReader {
 public:
  explicit HerdFileReader(std::istream& in) : in_(in) {}

  [[nodiscard]] bool Good() const { return good_; }

  // A record's fields in the order of the file, each read the way its kind is written.
  FarmAnimal Record() {
    FarmAnimal record;
    ForEachField([this, &record](auto field) { ReadField<decltype(field)::value>(record); });
    return record;
  }

 private:
  // Leading blanks and line ends are skipped; the word ends at the next blank or line end.
  std::string Word() {
    std::string word;
    if (good_) {
      in_ >> word;
      CheckValueEnded();
    }
    return word;
  }

  // A value followed by a whole line takes its own line end, which would otherwise be read as
  // that line.
  void TakeLineEnd() {
    if (good_) {
      const auto lineEnd = in_.get();
      if (lineEnd == '\r' && in_.peek() == '\n') {
        in_.get();
      }
      CheckValueEnded();
    }
  }

  // Everything up to the line feed; a carriage return before it belongs to the line end.
  std::string Line() {
    std::string line;
    if (good_) {
      std::getline(in_, line);
      CheckValueEnded();
      if (!line.empty() && line.back() == '\r') {
        line.pop_back();
      }
    }
    return line;
  }

  template <typename Value>
  Value Number() {
    Value value{};
    if (good_) {
      if constexpr (std::is_same_v<Value, int>) {
        ExtractInt(in_, value);
      } else {
        ExtractFloat(in_, value);
      }
      CheckValueEnded();
    }
    return value;
  }

  // One field, read as its kind is written and stored with its setter (a constant of its own,
  // so that it is called directly).
  template <RecordField Field>
  void ReadField(FarmAnimal& record) {
    constexpr const FieldRow& row = FieldOf(Field);
    if constexpr (IsText(row.kind)) {
      constexpr auto set = row.setText;
      set(record, row.kind == FieldKind::kWord ? Word() : Line());
    } else if constexpr (row.kind == FieldKind::kWhole) {
      constexpr auto set = row.setWhole;
      set(record, Number<int>());
    } else {
      constexpr auto set = row.setDecimal;
      set(record, Number<float>());
    }
    if constexpr (LineFollows(Field)) {
      TakeLineEnd();
    }
  }

  // Every value is followed by its line end, so one that runs into the end of the file may have
  // been cut short and is not taken.
  void CheckValueEnded() {
    if (in_.fail() || in_.eof()) {
      good_ = false;
    }
  }

  std::istream& in_;
  bool good_ = true;
};

HerdFileContent Verdict(HerdFileVerdict verdict) {
  return HerdFileContent{verdict, {}};
}

// The count line decides whether there is anything to read, and whether it fits.
HerdFileVerdict CountVerdict(bool readable, int count, int slots) {
  if (!readable) {
    // A count beyond the range of an int is read as the nearest end of that range.
    if (count == std::numeric_limits<int>::max()) {
      return HerdFileVerdict::kTooManyRecords;
    }
    return count == std::numeric_limits<int>::min() ? HerdFileVerdict::kNotValid
                                                    : HerdFileVerdict::kNoData;
  }
  if (count == 0) {
    return HerdFileVerdict::kNoData;
  }
  if (count < 0) {
    return HerdFileVerdict::kNotValid;
  }
  return count > slots ? HerdFileVerdict::kTooManyRecords : HerdFileVerdict::kRecords;
}

void AppendRecord(std::string& text, const FarmAnimal& member) {
  ForEachField([&text, &member](auto field) {
    AppendFieldText<decltype(field)::value>(text, member);
    text += '\n';
  });
}

// The text's length at most: its strings exactly, each number at its longest. Reserving it keeps
// the text in one piece of memory, and the part a shorter number leaves unused is never touched.
std::size_t LongestText(MemberView members) {
  std::size_t length = kLongestNumberText + 1;
  for (const FarmAnimal& member : members) {
    ForEachField([&length, &member](auto field) {
      length += LongestFieldText<decltype(field)::value>(member) + 1;
    });
  }
  return length;
}

}  // namespace

std::string HerdFileText(MemberView members) {
  std::string text;
  text.reserve(LongestText(members));
  AppendNumber(text, static_cast<int>(members.size()));
  text += '\n';
  for (const FarmAnimal& member : members) {
    AppendRecord(text, member);
  }
  return text;
}

HerdFileContent ReadHerdFile(std::istream& in, int slots) {
  int count = 0;
  ExtractInt(in, count);
  const HerdFileVerdict countVerdict = CountVerdict(!in.fail(), count, slots);
  if (countVerdict != HerdFileVerdict::kRecords) {
    HerdFileContent content = Verdict(countVerdict);
    content.noCount = countVerdict == HerdFileVerdict::kNoData && in.fail() && !in.eof();
    return content;
  }
  HerdFileReader reader(in);
  std::vector<FarmAnimal> records;
  records.reserve(static_cast<std::size_t>(count));
  while (reader.Good() && std::ssize(records) < count) {
    records.push_back(reader.Record());
  }
  if (!reader.Good()) {
    return Verdict(HerdFileVerdict::kNotValid);
  }
  return HerdFileContent{HerdFileVerdict::kRecords, std::move(records)};
}

std::optional<int> ReadHerdFileCount(std::istream& in) {
  int count = 0;
  ExtractInt(in, count);
  if (in.fail() || count < 0) {
    return std::nullopt;
  }
  return count;
}
