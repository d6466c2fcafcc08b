/*
 * Converts the name with two system calls, the first to learn the length, the second to fill a
 * string of that length.
 */
#include <windows.h>

#include <climits>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "storage/file_name.h"

std::filesystem::path PathFromUtf8(std::string_view name) {
  // The system call takes the size as an int and fails for a size of 0.
  if (name.empty() || name.size() > INT_MAX) {
    return {};
  }
  const auto size = static_cast<int>(name.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, name.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, name.data(), size, wide.data(), length);
  return {std::move(wide)};
}
