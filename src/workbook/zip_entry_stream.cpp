/*
 * Gives an entry's bytes piece by piece: Read fetches a piece through Copy or Inflate, and Count
 * checks it against the limits and adds it to the CRC before Read reports it. An empty piece
 * without a failure means the end, where Finish compares the size and CRC with the directory's. A
 * failure is kept in failure_ and stops later reads; as Read returns 0 for both end and failure,
 * callers must ask Failure().
 */
#include "workbook/zip_entry_stream.h"

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "workbook/workbook_problem.h"
#include "workbook/zip_entry.h"
#include "workbook/zip_layout.h"

namespace {

constexpr int kRawDeflate = -15;  // windowBits for deflate data without a zlib header

Bytef* ZlibBytes(const char* bytes) {
  // zlib's input pointer is not const in its declaration but is only read.
  return const_cast<Bytef*>(reinterpret_cast<const Bytef*>(bytes));  // NOLINT
}

Bytef* ZlibBytes(char* bytes) {
  return reinterpret_cast<Bytef*>(bytes);  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
}

}  // namespace

ZipEntryStream::ZipEntryStream(const ZipEntry& entry, std::string_view compressed,
                               std::uint64_t& inflated)
    : entry_(entry), compressed_(compressed), inflated_(inflated) {
  // A null zlib_ marks a stored entry from here on, and Read and Count choose by it.
  if (entry.method != kDeflatedMethod) {
    return;
  }
  // make_unique zeroes the structure, and null allocator fields make zlib use its own.
  zlib_ = std::make_unique<z_stream>();
  zlib_->next_in = ZlibBytes(compressed.data());
  zlib_->avail_in = static_cast<uInt>(compressed.size());
  if (inflateInit2(zlib_.get(), kRawDeflate) != Z_OK) {
    // Keeps the destructor from ending a stream that never started. The recorded failure stops
    // Read from treating the entry as stored.
    zlib_.reset();
    Fail(WorkbookProblem::kDamagedZip, "cannot be inflated");
  }
}

ZipEntryStream::~ZipEntryStream() {
  if (zlib_) {
    inflateEnd(zlib_.get());
  }
}

std::size_t ZipEntryStream::Read(std::span<char> into) {
  // An empty buffer must stop here, or its 0 bytes would be taken for the entry's end.
  if (ended_ || failure_.Failed() || into.empty()) {
    return 0;
  }
  const std::size_t given = zlib_ ? Inflate(into) : Copy(into);
  if (given == 0) {
    return failure_.Failed() ? 0 : Finish();
  }
  // When Count refuses a piece, its bytes are already in `into`, but the 0 returned tells the
  // caller not to use them.
  return Count(into.first(given)) ? given : 0;
}

std::size_t ZipEntryStream::Copy(std::span<char> into) {
  // given_ doubles as the read position, and only Count advances it. With 10 stored bytes, 6 of
  // them given, a buffer of 8 receives 4.
  const std::size_t left = compressed_.size() - static_cast<std::size_t>(given_);
  const std::size_t count = std::min(left, into.size());
  if (count == 0) {
    return 0;
  }
  std::memcpy(into.data(), compressed_.substr(static_cast<std::size_t>(given_)).data(), count);
  return count;
}

std::size_t ZipEntryStream::Inflate(std::span<char> into) {
  zlib_->next_out = ZlibBytes(into.data());
  zlib_->avail_out = static_cast<uInt>(into.size());
  // inflate may consume input without giving any output yet; it is called until it gives some.
  while (zlib_->avail_out == into.size()) {
    const int status = inflate(zlib_.get(), Z_NO_FLUSH);
    // The last output may arrive together with this status, so it is returned first; the next call
    // gets the same status with no output, and Read then goes to Finish.
    if (status == Z_STREAM_END) {
      break;
    }
    // No progress with no input left means the data stopped before deflate's end mark.
    if (status == Z_BUF_ERROR && zlib_->avail_in == 0) {
      Fail(WorkbookProblem::kDamagedZip, "is cut short");
      return 0;
    }
    if (status != Z_OK) {
      Fail(WorkbookProblem::kDamagedZip, "does not inflate");
      return 0;
    }
  }
  return into.size() - zlib_->avail_out;
}

// Checks after each piece, so an oversized entry is stopped at most one buffer past a limit.
bool ZipEntryStream::Count(std::span<const char> given) {
  given_ += given.size();
  inflated_ += given.size();
  if (inflated_ > kMostInflated) {
    Fail(WorkbookProblem::kBomb, "inflates past 64 MiB in all");
    return false;
  }
  // The ratio of what was given to what was read of the entry so far, so that a bomb is refused
  // before it has given much.
  const std::uint64_t read = zlib_ ? zlib_->total_in : given_;
  // For example, 2 MiB given from 8 KiB read is refused, as 200 * 8192 is only 1638400. A stored
  // entry has a ratio of 1 and cannot fail here.
  if (given_ > kFreelyInflated && given_ > kMostRatio * read) {
    Fail(WorkbookProblem::kBomb, "inflates more than 200 times its size");
    return false;
  }
  if (given_ > entry_.size) {
    Fail(WorkbookProblem::kDamagedZip, "is larger than the zip directory says");
    return false;
  }
  // Continues the CRC from the previous piece; 0 is crc32's starting value.
  crc_ = static_cast<std::uint32_t>(
      crc32(crc_, ZlibBytes(given.data()), static_cast<uInt>(given.size())));
  return true;
}

std::size_t ZipEntryStream::Finish() {
  ended_ = true;
  // Count has already refused anything longer, so a difference here means too few bytes.
  if (given_ != entry_.size) {
    return Fail(WorkbookProblem::kDamagedZip, "is shorter than the zip directory says");
  }
  if (crc_ != entry_.crc) {
    return Fail(WorkbookProblem::kDamagedZip, "fails its CRC check");
  }
  return 0;
}

// Returns 0 so that Read and Finish can pass it on as "no bytes".
std::size_t ZipEntryStream::Fail(WorkbookProblem problem, std::string_view why) {
  failure_ = {problem, entry_.name + " " + std::string(why)};
  return 0;
}
