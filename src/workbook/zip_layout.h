#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The zip format's fixed parts, shared by the reader and the writer: the records' signatures and
// lengths, and its little-endian numbers.

inline constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;
inline constexpr std::uint32_t kDirectoryEntrySignature = 0x02014b50;
inline constexpr std::uint32_t kDirectoryEndSignature = 0x06054b50;
inline constexpr std::size_t kLocalHeaderLength = 30;
inline constexpr std::size_t kDirectoryEntryLength = 46;
inline constexpr std::size_t kDirectoryEndLength = 22;
inline constexpr std::uint16_t kStoredMethod = 0;
inline constexpr std::uint16_t kDeflatedMethod = 8;
inline constexpr std::uint16_t kEncryptedFlag = 1;
// Names in UTF-8 (bit 11 of the flags).
inline constexpr std::uint16_t kUtf8NameFlag = 0x800;

// The number of `width` bytes at `at`, which the caller has checked lies inside `bytes`.
inline std::uint32_t LittleEndian(std::string_view bytes, std::size_t at, std::size_t width) {
  std::uint32_t value = 0;
  for (std::size_t byte = width; byte-- > 0;) {
    value = (value << 8U) | static_cast<unsigned char>(bytes[at + byte]);
  }
  return value;
}
inline std::uint16_t Read16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(LittleEndian(bytes, at, 2));
}
inline std::uint32_t Read32(std::string_view bytes, std::size_t at) {
  return LittleEndian(bytes, at, 4);
}

inline void Append16(std::string& bytes, std::uint32_t value) {
  bytes += static_cast<char>(value & 0xFFU);
  bytes += static_cast<char>((value >> 8U) & 0xFFU);
}
inline void Append32(std::string& bytes, std::uint32_t value) {
  Append16(bytes, value & 0xFFFFU);
  Append16(bytes, value >> 16U);
}
