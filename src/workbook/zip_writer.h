#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// How an entry is written into a zip.
enum class ZipCompression { kStored, kDeflated };

// Builds a zip file in memory, entry by entry. Every entry carries the same fixed time stamp and
// no extra fields, and deflate runs with fixed settings, so that the same entries give the same
// bytes on every run and every system.
class ZipWriter {
 public:
  void Add(std::string_view name, std::string_view content, ZipCompression compression);
  // The central directory and its end, after the entries; the writer is then spent.
  std::string Finish();

 private:
  struct Written {
    std::string name;
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint32_t compressedSize = 0;
    std::uint32_t size = 0;
    std::uint32_t localHeader = 0;
  };
  void AppendCommonFields(const Written& entry);

  std::string bytes_;
  std::vector<Written> written_;
};
