#include "exchange/herd_columns.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>

namespace {

char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringCase(std::string_view left, std::string_view right) {
  return std::ranges::equal(left, right,
                            [](char a, char b) { return LowerAscii(a) == LowerAscii(b); });
}

std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::optional<HerdColumn> FindHerdColumn(std::string_view headerCell) {
  const std::string_view name = TrimBlanks(headerCell);
  for (std::size_t index = 0; index < kHerdColumnCount; ++index) {
    if (SameIgnoringCase(name, kHerdColumnNames.at(index))) {
      return static_cast<HerdColumn>(index);
    }
  }
  return std::nullopt;
}
