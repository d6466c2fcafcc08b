#include "workbook/byte_source.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>

std::size_t TextSource::Read(std::span<char> into) {
  const std::size_t count = std::min(into.size(), text_.size());
  if (count == 0) {
    return 0;  // an empty text may have no data to copy from
  }
  std::memcpy(into.data(), text_.data(), count);
  text_.remove_prefix(count);
  return count;
}
