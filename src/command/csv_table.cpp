#include "command/csv_table.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The library reads on a worker thread unless told not to; only its cell rules are used here.
#define CSV_IO_NO_THREAD
#include <libfccp/csv.h>

namespace {

using Blanks = io::trim_chars<' ', '\t'>;

// Where a record's text stands, read from its start: the quotes pair up as the library pairs
// them (every quote opens or closes), and only a line end outside them ends the record.
enum class QuoteState : std::uint8_t {
  kCellStart,    // at a cell's start, or past blanks there
  kUnquoted,     // in a cell that does not start with a quote
  kQuoted,       // in a cell that starts with a quote: line ends are part of it
  kAfterQuote,   // past a quote that closes a quoted cell, or is the first of a doubled one
  kStrayQuoted,  // past a quote in the middle of a cell, which the library pairs all the same
  kRecordEnd,    // at the line end that ends the record
};

bool IsLineEnd(char c) {
  return c == '\n' || c == '\r';
}

std::size_t LineEndLength(std::string_view text) {
  return text.starts_with("\r\n") ? 2U : 1U;
}

// The state after the character `c`, which `separator` says is the file's separator.
QuoteState After(QuoteState state, char c, bool separator) {
  switch (state) {
    case QuoteState::kQuoted: return c == '"' ? QuoteState::kAfterQuote : state;
    case QuoteState::kStrayQuoted:
      if (IsLineEnd(c)) {
        return QuoteState::kRecordEnd;
      }
      return c == '"' ? QuoteState::kUnquoted : state;
    default: break;
  }
  if (IsLineEnd(c)) {
    return QuoteState::kRecordEnd;
  }
  if (c == '"') {
    return state == QuoteState::kUnquoted ? QuoteState::kStrayQuoted : QuoteState::kQuoted;
  }
  if (separator || (state == QuoteState::kCellStart && (c == ' ' || c == '\t'))) {
    return QuoteState::kCellStart;
  }
  return QuoteState::kUnquoted;
}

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
  rest_.remove_prefix(end == rest_.size() ? end : end + LineEndLength(rest_.substr(end)));
  return true;
}

bool CsvRecords::Next(Record& record) {
  if (rest_.empty()) {
    return false;
  }
  record = RecordAtStart(rest_);
  const std::size_t end = record.text.size();
  rest_.remove_prefix(end == rest_.size() ? end : end + LineEndLength(rest_.substr(end)));
  return true;
}

CsvRecords::Record CsvRecords::RecordAtStart(std::string_view text) const {
  // Most records hold no quote: they end at their line end.
  const auto* const first =
      std::ranges::find_if(text, [](char c) { return c == '"' || IsLineEnd(c); });
  if (first == text.end() || *first != '"') {
    return {text.substr(0, static_cast<std::size_t>(first - text.begin()))};
  }
  Record record;
  QuoteState state = QuoteState::kCellStart;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    const QuoteState next = After(state, c, IsSeparator(c));
    if (next == QuoteState::kRecordEnd) {
      record.text = text.substr(0, at);
      return record;
    }
    record.lineBreaks = record.lineBreaks || (state == QuoteState::kQuoted && IsLineEnd(c));
    state = next;
  }
  record.text = text;
  record.endsInQuotes = state == QuoteState::kQuoted;
  return record;
}

std::string_view UnclosedQuote(bool toTheEnd) {
  return toTheEnd ? "a quoted cell starts here and is not closed before the end of the file"
                  : "a quote in the middle of a cell is not closed on its line; write such a "
                    "cell in quotes, each quote in it doubled";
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
