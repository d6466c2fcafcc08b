#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "records/farm_animal.h"
#include "records/member_view.h"

// The herd data file: the record count on the first line, then a line for each field of each
// record, in the order of kRecordFields, each line ended by a single line feed. Every writer of
// the file uses this.
std::string HerdFileText(MemberView members);

// What a herd data file was found to hold.
enum class HerdFileVerdict {
  kRecords,         // a complete file; the records are in `records`
  kNoData,          // empty, a count that is not a number, or a count of 0
  kTooManyRecords,  // more records than the register has slots
  kNotValid,        // a negative count, a file that ends early or a number that cannot be read
};

struct HerdFileContent {
  HerdFileVerdict verdict = HerdFileVerdict::kNoData;
  std::vector<FarmAnimal> records;
  // With kNoData: the file does not begin with a number at all (it is some other kind of file),
  // rather than being empty or counting 0 records.
  bool noCount = false;
};

// The largest herd data file that is read, a recovery copy included: many times what a full
// register (kHerdCapacity records) of any sensible size takes. A larger file is not a herd data
// file and is refused without being read.
inline constexpr std::size_t kLargestHerdFile = std::size_t{64} << 20U;

// Reads a whole herd data file for a register of `slots` slots. Records are returned only when
// every one of them is complete, so that a caller never has to undo half a load.
HerdFileContent ReadHerdFile(std::istream& in, int slots);

// The record count on the first line of a herd data file, read as ReadHerdFile reads it, and
// nothing after it; none when the file does not begin with a count of 0 or more.
std::optional<int> ReadHerdFileCount(std::istream& in);
