#include "workbook/zip_writer.h"

#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "workbook/zip_layout.h"

namespace {

constexpr std::uint16_t kVersion = 20;  // 2.0: deflate
// 1 January 1980, 00:00, the earliest time a zip can hold: no run's clock shows in the file.
constexpr std::uint16_t kFixedTime = 0;
constexpr std::uint16_t kFixedDate = (1U << 5U) | 1U;
constexpr int kDeflateLevel = 6;
constexpr int kRawDeflate = -15;
constexpr int kMemoryLevel = 8;

const Bytef* ZlibBytes(std::string_view text) {
  return reinterpret_cast<const Bytef*>(text.data());  // NOLINT
}

std::uint32_t Crc(std::string_view content) {
  return static_cast<std::uint32_t>(
      crc32(0, ZlibBytes(content), static_cast<uInt>(content.size())));
}

// Raw deflate of the whole content in one call.
std::string Deflate(std::string_view content) {
  z_stream zlib{};
  if (deflateInit2(&zlib, kDeflateLevel, Z_DEFLATED, kRawDeflate, kMemoryLevel,
                   Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::bad_alloc();
  }
  std::string deflated(deflateBound(&zlib, static_cast<uLong>(content.size())), '\0');
  zlib.next_in = const_cast<Bytef*>(ZlibBytes(content));  // NOLINT: zlib only reads it
  zlib.avail_in = static_cast<uInt>(content.size());
  zlib.next_out = reinterpret_cast<Bytef*>(deflated.data());  // NOLINT
  zlib.avail_out = static_cast<uInt>(deflated.size());
  const int status = deflate(&zlib, Z_FINISH);
  deflated.resize(deflated.size() - zlib.avail_out);
  deflateEnd(&zlib);
  if (status != Z_STREAM_END) {
    throw std::bad_alloc();  // only a lack of memory stops deflate into a buffer of its bound
  }
  return deflated;
}

}  // namespace

void ZipWriter::Add(std::string_view name, std::string_view content, ZipCompression compression) {
  Written entry{std::string(name),
                kStoredMethod,
                Crc(content),
                0,
                static_cast<std::uint32_t>(content.size()),
                static_cast<std::uint32_t>(bytes_.size())};
  std::string deflated;
  if (compression == ZipCompression::kDeflated) {
    deflated = Deflate(content);
    entry.method = kDeflatedMethod;
    content = deflated;
  }
  entry.compressedSize = static_cast<std::uint32_t>(content.size());
  Append32(bytes_, kLocalHeaderSignature);
  AppendCommonFields(entry);
  Append16(bytes_, 0);  // no extra field
  bytes_ += entry.name;
  bytes_ += content;
  written_.push_back(std::move(entry));
}

// The fields from "version needed" to the name's length, alike in both headers.
void ZipWriter::AppendCommonFields(const Written& entry) {
  Append16(bytes_, kVersion);
  Append16(bytes_, kUtf8NameFlag);
  Append16(bytes_, entry.method);
  Append16(bytes_, kFixedTime);
  Append16(bytes_, kFixedDate);
  Append32(bytes_, entry.crc);
  Append32(bytes_, entry.compressedSize);
  Append32(bytes_, entry.size);
  Append16(bytes_, static_cast<std::uint32_t>(entry.name.size()));
}

std::string ZipWriter::Finish() {
  const auto directoryStart = static_cast<std::uint32_t>(bytes_.size());
  for (const Written& entry : written_) {
    Append32(bytes_, kDirectoryEntrySignature);
    Append16(bytes_, kVersion);  // made by: MS-DOS, 2.0
    AppendCommonFields(entry);
    Append16(bytes_, 0);  // extra field
    Append16(bytes_, 0);  // comment
    Append16(bytes_, 0);  // disk
    Append16(bytes_, 0);  // internal attributes
    Append32(bytes_, 0);  // external attributes
    Append32(bytes_, entry.localHeader);
    bytes_ += entry.name;
  }
  const auto directorySize = static_cast<std::uint32_t>(bytes_.size()) - directoryStart;
  Append32(bytes_, kDirectoryEndSignature);
  Append16(bytes_, 0);
  Append16(bytes_, 0);
  Append16(bytes_, static_cast<std::uint32_t>(written_.size()));
  Append16(bytes_, static_cast<std::uint32_t>(written_.size()));
  Append32(bytes_, directorySize);
  Append32(bytes_, directoryStart);
  Append16(bytes_, 0);  // comment
  written_.clear();
  return std::move(bytes_);
}
