/*
 * Sorts an OLE compound file into encrypted, old Excel or neither by testing each 128-byte slot
 * after the header as a possible directory entry. A sign of encryption ends the scan at once,
 * whereas a workbook stream is only remembered, since an encryption entry may still follow.
 */
#include "workbook/compound_file.h"

#include <cstddef>
#include <string_view>

#include "workbook/workbook_problem.h"
#include "workbook/zip_layout.h"

namespace {

constexpr std::size_t kHeaderLength = 512;
constexpr std::size_t kEntryLength = 128;
constexpr std::size_t kNameLengthAt = 64;
constexpr std::size_t kTypeAt = 66;
constexpr char kStreamType = 2;

// True when a directory entry of a stream named `name` (ASCII) starts at `at`.
bool IsStreamEntry(std::string_view bytes, std::size_t at, std::string_view name) {
  if (bytes[at + kTypeAt] != kStreamType ||
      Read16(bytes, at + kNameLengthAt) != (name.size() + 1) * 2) {
    return false;
  }
  for (std::size_t index = 0; index < name.size(); ++index) {
    if (bytes[at + 2 * index] != name[index] || bytes[at + 2 * index + 1] != '\0') {
      return false;
    }
  }
  return true;
}

}  // namespace

WorkbookError InspectCompoundFile(std::string_view bytes) {
  bool workbook = false;
  for (std::size_t at = kHeaderLength; at + kEntryLength <= bytes.size(); at += kEntryLength) {
    if (IsStreamEntry(bytes, at, "EncryptionInfo") ||
        IsStreamEntry(bytes, at, "EncryptedPackage")) {
      return {WorkbookProblem::kEncrypted, "an encrypted Office file"};
    }
    workbook = workbook || IsStreamEntry(bytes, at, "Workbook") || IsStreamEntry(bytes, at, "Book");
  }
  if (workbook) {
    return {WorkbookProblem::kXls, ""};
  }
  return {WorkbookProblem::kNotWorkbook, "an OLE compound file with no workbook inside"};
}
