/*
 * Opens a zip by searching backwards for its end-of-directory record, checking the counts and
 * offsets there, and copying the directory into entries_, which later calls only read. An entry's
 * local header is checked only when OpenEntry is asked for that entry, so one bad entry leaves the
 * others readable. OpenEntry hands a slice of bytes_ to a ZipEntryStream, and ReadWhole drains
 * such a stream into a string. The streams add to the shared inflated_ and hold references into
 * the archive, so it must outlive them.
 */
#include "workbook/zip_archive.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "text/characters.h"
#include "workbook/workbook_problem.h"
#include "workbook/zip_entry_stream.h"
#include "workbook/zip_layout.h"

namespace {

// The comment's length is a 16-bit field, so this bounds how far back the end record can start.
constexpr std::size_t kLongestComment = 0xFFFF;
// A 32-bit field with this value says that the real number is in a ZIP64 record, which is refused
// here.
constexpr std::uint32_t kZip64Marker = 0xFFFFFFFF;
constexpr std::uint16_t kZip64Count = 0xFFFF;

// Always returns false, so that a bool function can report and leave in one statement.
bool Fail(WorkbookError& error, WorkbookProblem problem, std::string detail) {
  error = {problem, std::move(detail)};
  return false;
}

// Where the end-of-directory record starts: the last signature that leaves room for its record.
std::size_t FindDirectoryEnd(std::string_view bytes) {
  // Without this the unsigned subtractions below would wrap on a short file.
  if (bytes.size() < kDirectoryEndLength) {
    return std::string_view::npos;
  }
  // The earliest start worth trying: 0 for a file of 100 bytes, 34443 for one of 100000 (99978 -
  // 65535).
  const std::size_t lowest = bytes.size() - kDirectoryEndLength -
                             std::min(bytes.size() - kDirectoryEndLength, kLongestComment);
  // The condition compares before it decrements, hence the start one past the last candidate: with
  // 100 bytes, 78 is tried first and 0 last.
  for (std::size_t at = bytes.size() - kDirectoryEndLength + 1; at-- > lowest;) {
    // The comment has to fit in the file but need not reach its end, so trailing bytes are
    // tolerated.
    if (Read32(bytes, at) == kDirectoryEndSignature &&
        at + kDirectoryEndLength + Read16(bytes, at + 20) <= bytes.size()) {
      return at;
    }
  }
  return std::string_view::npos;
}

}  // namespace

std::unique_ptr<ZipArchive> ZipArchive::Open(std::string_view bytes, WorkbookError& error) {
  // The constructor is private, out of reach of std::make_unique.
  std::unique_ptr<ZipArchive> archive(new ZipArchive(bytes));
  if (!archive->ReadDirectory(error)) {
    return nullptr;
  }
  return archive;
}

bool ZipArchive::ReadDirectory(WorkbookError& error) {
  const std::size_t end = FindDirectoryEnd(bytes_);
  if (end == std::string_view::npos) {
    return Fail(error, WorkbookProblem::kDamagedZip, "no end of the zip directory");
  }
  // Both disk numbers must be 0, and the entries on this disk must equal the entries in all.
  if (Read16(bytes_, end + 4) != 0 || Read16(bytes_, end + 6) != 0 ||
      Read16(bytes_, end + 8) != Read16(bytes_, end + 10)) {
    return Fail(error, WorkbookProblem::kUnsupportedZip, "a zip of several disks");
  }
  const std::uint16_t count = Read16(bytes_, end + 10);
  const std::uint32_t size = Read32(bytes_, end + 12);
  const std::uint32_t start = Read32(bytes_, end + 16);
  // Tested before the range check, which would otherwise report a marker in the start field as
  // damage.
  if (count == kZip64Count || size == kZip64Marker || start == kZip64Marker) {
    return Fail(error, WorkbookProblem::kUnsupportedZip, "ZIP64");
  }
  // start is compared first so that end - start cannot wrap. With the end record at 500 and start
  // at 400, a size of 100 passes and 101 fails.
  if (start > end || size > end - start) {
    return Fail(error, WorkbookProblem::kDamagedZip, "the zip directory lies outside the file");
  }
  // Refused before the count is used to reserve memory.
  if (count > kMostEntries) {
    return Fail(error, WorkbookProblem::kTooManyEntries, std::to_string(count) + " entries");
  }
  return ReadDirectoryEntries(start, start + size, count, error);
}

// Keeps at <= end throughout, which makes each end - at a valid count of the bytes left. Bytes
// left over after the last counted entry are not examined.
bool ZipArchive::ReadDirectoryEntries(std::size_t start, std::size_t end, std::size_t count,
                                      WorkbookError& error) {
  entries_.reserve(count);
  std::size_t at = start;
  for (std::size_t index = 0; index < count; ++index) {
    if (end - at < kDirectoryEntryLength || Read32(bytes_, at) != kDirectoryEntrySignature) {
      return Fail(error, WorkbookProblem::kDamagedZip,
                  "zip directory entry " + std::to_string(index + 1) + " is damaged");
    }
    // The name, extra field and comment follow the fixed part, so a name of 11 bytes with neither
    // of the others makes a record of 46 + 11 = 57.
    const std::size_t nameLength = Read16(bytes_, at + 28);
    const std::size_t recordLength =
        kDirectoryEntryLength + nameLength + Read16(bytes_, at + 30) + Read16(bytes_, at + 32);
    if (end - at < recordLength) {
      return Fail(error, WorkbookProblem::kDamagedZip,
                  "zip directory entry " + std::to_string(index + 1) + " is cut short");
    }
    ZipEntry& entry = entries_.emplace_back();
    entry.flags = Read16(bytes_, at + 8);
    entry.method = Read16(bytes_, at + 10);
    entry.crc = Read32(bytes_, at + 16);
    // The sizes and the offset are stored unchecked; OpenEntry tests them before it uses them.
    entry.compressedSize = Read32(bytes_, at + 20);
    entry.size = Read32(bytes_, at + 24);
    entry.localHeader = Read32(bytes_, at + 42);
    entry.name = bytes_.substr(at + kDirectoryEntryLength, nameLength);
    at += recordLength;
  }
  return true;
}

// Names of different lengths never match, and of duplicates the first in directory order is
// returned. The pointer stays valid as long as the archive, since entries_ is not changed after
// Open.
const ZipEntry* ZipArchive::Find(std::string_view name) const {
  const auto same = [name](const ZipEntry& entry) {
    return std::ranges::equal(entry.name, name,
                              [](char a, char b) { return LowerAscii(a) == LowerAscii(b); });
  };
  const auto found = std::find_if(entries_.begin(), entries_.end(), same);
  return found == entries_.end() ? nullptr : &*found;
}

std::unique_ptr<ZipEntryStream> ZipArchive::OpenEntry(const ZipEntry& entry, WorkbookError& error) {
  if ((entry.flags & kEncryptedFlag) != 0) {
    Fail(error, WorkbookProblem::kEncrypted, entry.name + " is encrypted");
    return nullptr;
  }
  if (entry.method != kStoredMethod && entry.method != kDeflatedMethod) {
    Fail(error, WorkbookProblem::kUnsupportedZip,
         entry.name + " is compressed by method " + std::to_string(entry.method));
    return nullptr;
  }
  // Checked per entry, so a single ZIP64 entry does not stop the rest from being opened.
  if (entry.compressedSize == kZip64Marker || entry.size == kZip64Marker ||
      entry.localHeader == kZip64Marker) {
    Fail(error, WorkbookProblem::kUnsupportedZip, entry.name + " is in ZIP64 form");
    return nullptr;
  }
  const std::size_t header = entry.localHeader;
  // The offset is compared with the size first, so that the subtraction cannot wrap.
  if (header > bytes_.size() || bytes_.size() - header < kLocalHeaderLength ||
      Read32(bytes_, header) != kLocalHeaderSignature) {
    Fail(error, WorkbookProblem::kDamagedZip, entry.name + ": its local header is damaged");
    return nullptr;
  }
  // The lengths come from the local header because its extra field may differ from the
  // directory's. A header at 0 with a name of 11 bytes and no extra field puts the data at 41.
  const std::size_t data =
      header + kLocalHeaderLength + Read16(bytes_, header + 26) + Read16(bytes_, header + 28);
  if (data > bytes_.size() || bytes_.size() - data < entry.compressedSize) {
    Fail(error, WorkbookProblem::kDamagedZip, entry.name + " is cut short");
    return nullptr;
  }
  // The stream keeps a reference to `entry`, so the caller must keep that object alive while
  // reading.
  return std::make_unique<ZipEntryStream>(entry, bytes_.substr(data, entry.compressedSize),
                                          inflated_);
}

// After a failure part way, `text` holds the pieces read before it.
bool ZipArchive::ReadWhole(const ZipEntry& entry, std::size_t most, std::string& text,
                           WorkbookError& error) {
  const std::unique_ptr<ZipEntryStream> stream = OpenEntry(entry, error);
  if (!stream) {
    return false;
  }
  text.clear();
  std::string piece(std::size_t{16} << 10U, '\0');
  // Zero means either the end or a failure, which is why Failure() is asked after the loop.
  while (const std::size_t got = stream->Read(piece)) {
    // Tested before appending, so `text` never grows past `most`; an entry of exactly `most` bytes
    // is accepted.
    if (text.size() + got > most) {
      return Fail(error, WorkbookProblem::kTooLong, entry.name + " is larger than expected");
    }
    text.append(piece, 0, got);
  }
  if (stream->Failure().Failed()) {
    error = stream->Failure();
    return false;
  }
  return true;
}
