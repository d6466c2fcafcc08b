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

#include "text/number_text.h"

namespace {

// Reads the values of a herd data file one by one, each the way the format stores it. Once a
// value cannot be read, nothing more is read and the reader is no longer good.
class HerdFileReader {
 public:
  explicit HerdFileReader(std::istream& in) : in_(in) {}

  [[nodiscard]] bool Good() const { return good_; }

  FarmAnimal Record() {
    FarmAnimal record;
    record.setAnimalid(false, WordOnItsLine());
    record.setSupplierName(false, Line());
    record.setBoughtDate(false, WordOnItsLine());
    record.setBreed(false, Line());
    record.setSex(false, Word());
    record.setCost(false, Number<int>());
    record.setInWeight(false, Number<int>());
    record.setAvCostProcess(false, Number<int>());
    record.setRetailPricePerkg(false, Number<float>());
    record.setSellDate(false, Word());
    record.setSoldFlag(Number<int>());  // after the sell date, which clears the flag
    record.setOutWeight(false, Number<int>());
    record.setGrossSaleprice(false, Number<float>());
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

  // A word followed by its line end, which is taken too, so that a whole line can follow.
  std::string WordOnItsLine() {
    std::string word = Word();
    if (good_) {
      const auto lineEnd = in_.get();
      if (lineEnd == '\r' && in_.peek() == '\n') {
        in_.get();
      }
      CheckValueEnded();
    }
    return word;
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

// One value of a record on its own line.
void AddLine(std::string& text, const std::string& value) {
  text += value;
  text += '\n';
}

template <typename Number>
void AddLine(std::string& text, Number value) {
  AppendNumber(text, value);
  text += '\n';
}

}  // namespace

namespace {

void AppendRecord(std::string& text, const FarmAnimal& member) {
  AddLine(text, member.getAnimalid());
  AddLine(text, member.getSupplierName());
  AddLine(text, member.getBoughtDate());
  AddLine(text, member.getBreed());
  AddLine(text, member.getSex());
  AddLine(text, member.getCost());
  AddLine(text, member.getInWeight());
  AddLine(text, member.getAvCostProcess());
  AddLine(text, member.getRetailPricePerkg());
  AddLine(text, member.getSellDate());
  AddLine(text, member.getSoldFlag());
  AddLine(text, member.getOutWeight());
  AddLine(text, member.getGrossSaleprice());
}

// The text's length at most: its strings exactly, each number at its longest. Reserving it keeps
// the text in one piece of memory, and the part a shorter number leaves unused is never touched.
std::size_t LongestText(MemberView members) {
  constexpr std::size_t kLinesPerRecord = 13;
  constexpr std::size_t kNumbersPerRecord = 7;
  std::size_t length = kLongestNumberText + 1;
  for (const FarmAnimal& member : members) {
    length += kLinesPerRecord + (kNumbersPerRecord * kLongestNumberText) +
              member.getAnimalid().size() + member.getSupplierName().size() +
              member.getBoughtDate().size() + member.getBreed().size() + member.getSex().size() +
              member.getSellDate().size();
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
