#include "workbook/byte_source.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>

std::size_t TextSource::Read(std::span<char> into) {
  const std::size_t count = std::min(into.size(), text_.size());
  std::memcpy(into.data(), text_.data(), count);
  text_.remove_prefix(count);
  return count;
}
