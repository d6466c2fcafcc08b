/*
 * Tells which herd column a heading names and what unit text follows the name. The heading is
 * compared with the known names through a folded key, and trailing unit parts are cut off one at a
 * time until the rest is a column name or nothing more can be cut.
 */
#include "exchange/herd_columns.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "text/characters.h"

namespace {

// The name as it is compared: letters and digits only, in lower case.
std::string Key(std::string_view name) {
  std::string key;
  for (const char c : name) {
    if (c == ' ' || c == '\t' || c == '_' || c == '-') {
      continue;
    }
    key += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return key;
}

std::optional<HerdColumn> FindColumn(std::string_view name) {
  const std::string key = Key(name);
  for (std::size_t index = 0; index < kHerdColumnCount; ++index) {
    if (key == Key(kHerdColumnNames.at(index))) {
      return static_cast<HerdColumn>(index);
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

// "Weight out, kg (approx.)" loses "(approx.)", then ", kg"; "Weight out" matches, and the unit is
// ", kg (approx.)". The unit can be taken from `whole` by length because a cut leaves the start of
// the name where it was.
HeaderName ReadHeaderName(std::string_view headerCell) {
  const std::string_view whole = TrimBlanks(headerCell);
  std::string_view name = whole;
  for (;;) {
    if (const std::optional<HerdColumn> column = FindColumn(name)) {
      return {column, TrimBlanks(whole.substr(name.size()))};
    }
    const std::size_t start = UnitStart(name);
    if (start == std::string_view::npos || start == 0) {
      return {};
    }
    name = TrimBlanks(name.substr(0, start));  // "Weight out, kg (approx.)": a unit after a unit
  }
}
