#include "command/csv_table.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

// The library reads on a worker thread unless told not to; only its cell rules are used here.
#define CSV_IO_NO_THREAD
#include <libfccp/csv.h>

namespace {

using Blanks = io::trim_chars<' ', '\t'>;

template <char Separator>
void SplitLine(char* line, const CellSplitter::Visitor& visit) {
  using Quotes = io::double_quote_escape<Separator, '"'>;
  for (std::size_t index = 0;; ++index) {
    char* begin = line;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-pointer-arithmetic): the library's C strings
    char* end = begin + (Quotes::find_next_column_end(begin) - begin);
    const bool last = *end == '\0';
    // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-pointer-arithmetic)
    char* next = end + 1;
    Blanks::trim(begin, end);
    Quotes::unescape(begin, end);
    visit(index, std::string_view(begin, static_cast<std::size_t>(end - begin)));
    if (last) {
      return;
    }
    line = next;
  }
}

}  // namespace

bool CsvLines::Next(std::string_view& line) {
  if (rest_.empty()) {
    return false;
  }
  const std::size_t end = std::min(rest_.find_first_of("\r\n"), rest_.size());
  line = rest_.substr(0, end);
  std::size_t next = end;
  if (next < rest_.size()) {
    next += rest_.substr(next).starts_with("\r\n") ? 2U : 1U;
  }
  rest_.remove_prefix(next);
  return true;
}

char ChooseSeparator(std::string_view headerLine) {
  constexpr std::array kSeparators = {',', ';', '\t'};
  std::array<std::size_t, kSeparators.size()> counts{};
  bool quoted = false;
  for (const char c : headerLine) {
    quoted = quoted != (c == '"');
    const auto* const found = std::ranges::find(kSeparators, c);
    if (!quoted && found != kSeparators.end()) {
      ++counts.at(static_cast<std::size_t>(found - kSeparators.begin()));
    }
  }
  const auto* const most = std::ranges::max_element(counts);  // the first of equals
  return kSeparators.at(static_cast<std::size_t>(most - counts.begin()));
}

bool CellSplitter::Split(std::string_view line, char separator, const Visitor& visit) {
  buffer_.assign(line);
  return SplitInPlace(buffer_, separator, visit);
}

bool CellSplitter::SplitInPlace(std::span<char> line, char separator, const Visitor& visit) {
  // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-pointer-arithmetic): the byte after the line
  line.data()[line.size()] = '\0';  // the library reads a C string
  try {
    switch (separator) {
      case ';': SplitLine<';'>(line.data(), visit); break;
      case '\t': SplitLine<'\t'>(line.data(), visit); break;
      default: SplitLine<','>(line.data(), visit); break;
    }
  } catch (const io::error::escaped_string_not_closed&) {
    return false;
  }
  return true;
}
