#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// One file inside a zip, as the central directory lists it.
struct ZipEntry {
  std::string name;
  std::uint16_t flags = 0;
  std::uint16_t method = 0;
  std::uint32_t crc = 0;
  std::uint32_t compressedSize = 0;
  std::uint32_t size = 0;
  std::uint32_t localHeader = 0;
};

// What a workbook's zip may hold at most. The inflated total counts every byte any entry gives,
// read twice or not, so that no file can make the reader work past it.
inline constexpr std::uint64_t kMostInflated = std::uint64_t{64} << 20U;
inline constexpr std::size_t kMostEntries = 10000;
// An entry may inflate to this much at any ratio; past it, to at most kMostRatio times its
// compressed size (deflate itself reaches about 1000).
inline constexpr std::uint64_t kFreelyInflated = std::uint64_t{1} << 20U;
inline constexpr std::uint64_t kMostRatio = 200;
