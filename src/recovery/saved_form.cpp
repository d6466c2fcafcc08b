/*
 * Checks a recovery copy by a round trip: its text is read as a herd data file, the records found
 * are written out again, and the two texts are compared byte for byte. A copy that yields no
 * records gets only a reason; one that merely differs also gets its rewritten text and record
 * count.
 */
#include "recovery/saved_form.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>

#include "records/herd_rules.h"
#include "storage/herd_file_text.h"

namespace {

std::string_view WhyNotLoaded(HerdFileVerdict verdict) {
  switch (verdict) {
    case HerdFileVerdict::kNoData: return "holds no records";
    case HerdFileVerdict::kTooManyRecords: return "holds more records than a register has slots";
    case HerdFileVerdict::kNotValid:
    case HerdFileVerdict::kRecords: break;
  }
  return "is not a valid herd data file: a record is cut short or holds a value that cannot be "
         "read";
}

// Where `copy` first differs from what a save writes of its records, `saved`.
std::string WhereItDiffers(std::string_view copy, std::string_view saved) {
  // AsSaved calls this only for unequal texts, so a copy starting with all of `saved` is longer
  // and `extra` is at least 1.
  if (copy.starts_with(saved)) {
    const std::size_t extra = copy.size() - saved.size();
    return "has " + std::to_string(extra) + (extra == 1 ? " byte" : " bytes") +
           " after its last record";
  }
  const auto* const differs = std::ranges::mismatch(copy, saved).in1;
  const auto line = std::count(copy.begin(), differs, '\n') + 1;
  return "holds at line " + std::to_string(line) + " what a save does not write there";
}

}  // namespace

HerdFileContent CopyContent(const std::string& copy) {
  std::istringstream in(copy);
  return ReadHerdFile(in, kHerdCapacity);
}

SavedForm AsSaved(const std::string& copy) {
  const HerdFileContent content = CopyContent(copy);
  SavedForm saved;
  if (content.verdict != HerdFileVerdict::kRecords) {
    // A file that does not begin with a count is some other kind of file, not an empty herd.
    saved.wrong = WhyNotLoaded(content.noCount ? HerdFileVerdict::kNotValid : content.verdict);
    return saved;
  }
  saved.text = HerdFileText(content.records);
  saved.records = content.records.size();
  if (saved.text != copy) {
    saved.wrong = WhereItDiffers(copy, saved.text);
  }
  return saved;
}
