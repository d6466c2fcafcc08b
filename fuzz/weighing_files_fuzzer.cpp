// Feeds the fuzzer's bytes to herd report's reader of weighing files, as a CSV file or a workbook
// (told by their content), for a herd of three animals. Either it refuses them, saying why in
// safe text that ends "no report was written", or it gives each member's weighings in day order,
// one a day, each within the member's time on the farm and of a weight it accepts. A first byte
// of 1, 2 or 3 turns the rest into UTF-16 (little or big endian) or CR line ends first, so that
// mutations reach every reader of the text, not only those of the seeds.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_folder.h"
#include "records/farm_animal.h"
#include "records/herd_dates.h"
#include "records/herd_rules.h"
#include "report/weighing_files.h"
#include "report/weighing_list.h"
#include "report/weighings.h"
#include "text/utf8.h"
#include "text_forms.h"

namespace {

namespace chrono = std::chrono;

void Require(bool holds) {
  if (!holds) {
    std::abort();
  }
}

FarmAnimal Animal(const char* id, const char* bought, const char* sold) {
  FarmAnimal animal;
  ResetToEmptySlot(animal);
  animal.setAnimalid(false, id);
  animal.setBoughtDate(false, bought);
  animal.setSellDate(false, sold);
  if (std::string_view(sold) != kUnfilled) {
    animal.setOutWeight(false, 600);
    animal.setRetailPricePerkg(false, 4.0F);
    animal.setSoldFlag(1);
  } else {
    MakeUnsold(animal);
  }
  return animal;
}

// On the farm; sold; bought on no day of the calendar.
const std::vector<FarmAnimal>& Herd() {
  static const std::vector<FarmAnimal> herd = {
      Animal("000000000101", "01/03/24", std::string(kUnfilled).c_str()),
      Animal("000000000102", "01/03/24", "30/09/24"),
      Animal("123456789012", "31/02/24", std::string(kUnfilled).c_str())};
  return herd;
}

void RequireSafeMessages(const std::string& messages, bool refused) {
  Require(IsValidUtf8(messages));
  Require(std::ranges::none_of(messages, [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20U && c != '\n') || byte == 0x7FU;
  }));
  Require(messages.find("\xC2\x9B") == std::string::npos);  // a C1 control
  Require(!refused || messages.ends_with("no report was written\n"));
  Require(refused || messages.find("read from 1 file;") != std::string::npos);
}

void RequireWithinStay(const FarmAnimal& member, chrono::sys_days day) {
  if (const std::optional<chrono::year_month_day> bought = CalendarDay(member.getBoughtDate())) {
    Require(day >= chrono::sys_days(*bought));
  }
  if (const std::optional<chrono::year_month_day> sold = CalendarDay(member.getSellDate())) {
    Require(IsUnsold(member) || day <= chrono::sys_days(*sold));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzFolder folder;
  FuzzFolder::Empty();
  const std::string text = Transformed(std::string_view(reinterpret_cast<const char*>(data), size));
  std::ofstream("weighings", std::ios::binary).write(text.data(), std::ssize(text));

  std::ostringstream messages;
  const std::optional<HerdWeighings> weighings = ReadWeighingFiles({"weighings"}, Herd(), messages);
  RequireSafeMessages(messages.str(), !weighings);
  if (!weighings) {
    return 0;
  }
  Require(weighings->given && weighings->byMember.size() == Herd().size());
  for (std::size_t member = 0; member < Herd().size(); ++member) {
    const std::vector<Weighing>& each = weighings->byMember[member];
    Require(std::ranges::adjacent_find(each, [](const Weighing& one, const Weighing& next) {
              return one.day >= next.day;
            }) == each.end());
    for (const Weighing& weighing : each) {
      Require(weighing.kg > 0.0 && weighing.kg <= kHeaviestKg);
      RequireWithinStay(Herd()[member], weighing.day);
    }
  }
  return 0;
}
