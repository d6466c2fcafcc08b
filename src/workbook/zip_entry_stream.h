#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "workbook/byte_source.h"
#include "workbook/workbook_problem.h"
#include "workbook/zip_entry.h"

struct z_stream_s;

// One zip entry's bytes, inflated only as far as they are read. It counts what it gives against
// the archive's total and its own ratio, refusing a bomb before it is read, and checks the size
// and CRC of the directory once it reaches the entry's end.
class ZipEntryStream final : public ByteSource {
 public:
  // `compressed` lies inside the archive's bytes; `inflated` is the archive's running total.
  ZipEntryStream(const ZipEntry& entry, std::string_view compressed, std::uint64_t& inflated);
  ZipEntryStream(const ZipEntryStream&) = delete;
  ZipEntryStream& operator=(const ZipEntryStream&) = delete;
  ZipEntryStream(ZipEntryStream&&) = delete;
  ZipEntryStream& operator=(ZipEntryStream&&) = delete;
  ~ZipEntryStream() override;

  std::size_t Read(std::span<char> into) override;
  [[nodiscard]] const WorkbookError& Failure() const override { return failure_; }

 private:
  std::size_t Inflate(std::span<char> into);
  std::size_t Copy(std::span<char> into);
  bool Count(std::span<const char> given);
  std::size_t Finish();
  std::size_t Fail(WorkbookProblem problem, std::string_view why);

  const ZipEntry& entry_;
  std::string_view compressed_;
  std::uint64_t& inflated_;
  std::unique_ptr<z_stream_s> zlib_;
  std::uint64_t given_ = 0;
  std::uint32_t crc_ = 0;
  bool ended_ = false;
  WorkbookError failure_;
};
