#include "command/herd_columns.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "text/characters.h"

namespace {

// A line break too: a spreadsheet wraps a long header cell ("Weight out" over "(kg)").
bool Ignorable(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '_' || c == '-';
}

// The names are compared in lower case, without blanks, underscores and hyphens.
bool SameName(std::string_view name, std::string_view columnName) {
  std::size_t left = 0;
  std::size_t right = 0;
  for (;;) {
    while (left < name.size() && Ignorable(name[left])) {
      ++left;
    }
    while (right < columnName.size() && Ignorable(columnName[right])) {
      ++right;
    }
    if (left == name.size() || right == columnName.size()) {
      return left == name.size() && right == columnName.size();
    }
    if (LowerAscii(name[left++]) != LowerAscii(columnName[right++])) {
      return false;
    }
  }
}

// The place in `names` of the name, found by its first letter before it is compared whole.
std::optional<std::size_t> FindName(std::string_view name,
                                    std::span<const std::string_view> names) {
  const auto* const first = std::ranges::find_if_not(name, Ignorable);
  if (first == name.end()) {
    return std::nullopt;
  }
  const char initial = LowerAscii(*first);
  for (std::size_t place = 0; place < names.size(); ++place) {
    const std::string_view columnName = names[place];
    const auto* const columnFirst = std::ranges::find_if_not(columnName, Ignorable);
    if (columnFirst != columnName.end() && LowerAscii(*columnFirst) == initial &&
        SameName(name, columnName)) {
      return place;
    }
  }
  return std::nullopt;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && IsBlank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

// Where a trailing "(...)" or ", ..." starts; npos for none.
std::size_t UnitStart(std::string_view name) {
  if (name.ends_with(')')) {
    return name.rfind('(');
  }
  return name.rfind(',');
}

}  // namespace

HeaderName ReadHeaderName(std::string_view headerCell) {
  const NamedHeader named = FindHeaderName(headerCell, kHerdColumnNames);
  if (!named.place) {
    return {};
  }
  return {static_cast<HerdColumn>(*named.place), named.unit};
}

NamedHeader FindHeaderName(std::string_view headerCell, std::span<const std::string_view> names) {
  const std::string_view whole = TrimBlanks(headerCell);
  std::string_view name = whole;
  for (;;) {
    if (const std::optional<std::size_t> place = FindName(name, names)) {
      return {place, TrimBlanks(whole.substr(name.size()))};
    }
    const std::size_t start = UnitStart(name);
    if (start == std::string_view::npos || start == 0) {
      return {};
    }
    name = TrimBlanks(name.substr(0, start));  // "Weight out, kg (approx.)": a unit after a unit
  }
}
