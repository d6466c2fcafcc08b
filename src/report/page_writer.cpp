#include "report/page_writer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "report/herd_figures.h"
#include "report/page_text.h"
#include "text/utf8.h"

namespace {

// The most characters of a name (a supplier, a breed) and of a code (an ID, a sex, a date) that a
// table cell shows; the rest of a longer one is left out, for an "…".
constexpr std::size_t kLongestName = 80;
constexpr std::size_t kLongestCode = 16;

// A figure of more characters than this (−999 999 999.99) may wrap on a narrow screen, where it
// would otherwise push its column out of view.
constexpr std::size_t kLongestUnbrokenFigure = 14;

// The footnote letter of each reason a figure cannot be given, and the note itself.
struct GapNote {
  Gap gap;
  std::string_view letter;
  std::string text;
};

const std::array<GapNote, 4>& GapNoteList() {
  static const std::array<GapNote, 4> notes = {
      GapNote{Gap::kNotInCalendar, "a",
              "The bought or sold date names no day of the calendar (such as ##/##/## or "
              "31/02/25), so the days on the farm and the daily gain cannot be worked out."},
      GapNote{Gap::kNoDaysOnFarm, "b",
              "The sold date is not after the bought date (years are read as " +
                  TwoDigitYearRule() +
                  "), so there are no days on the farm to work out a daily gain from."},
      GapNote{Gap::kNoWeightOut, "c",
              "There is no weight out (0 kg or less), so the kilograms gained, the daily gain "
              "and the breakeven price cannot be worked out."},
      GapNote{Gap::kTooLarge, "d",
              "Too large to show: the sum runs beyond the largest number the totals can hold."},
  };
  return notes;
}

std::string_view LetterOf(Gap gap) {
  for (const GapNote& note : GapNoteList()) {
    if (note.gap == gap) {
      return note.letter;
    }
  }
  return "";
}

std::string ShortCellText(CellKind kind, std::string_view outsideText) {
  return ShortHtmlText(outsideText, kind == CellKind::kName ? kLongestName : kLongestCode);
}

}  // namespace

PageWriter::PageWriter(std::ostream& out, DecimalSign sign) : out_(out), sign_(sign) {
  html_.reserve(kPieceSize * 2);
}

void PageWriter::Flush() {
  out_.write(html_.data(), static_cast<std::streamsize>(html_.size()));
  html_.clear();
}

void PageWriter::Note(std::string_view text) {
  Add(Element("p", {{"class", "note"}}, text));
  Add("\n");
}

void PageWriter::HeaderRow(std::span<const Column> columns) {
  Add("<thead><tr>");
  for (const Column& column : columns) {
    std::string header(column.name);
    if (!column.unit.empty()) {
      header.append(" (").append(column.unit).append(")");
    }
    Add(Element("th", {{"scope", "col"}}, header));
  }
  Add("</tr></thead>\n");
}

void PageWriter::RowHeader(CellKind kind, std::string_view outsideText) {
  Add("<th scope=\"row\">");
  Add(ShortCellText(kind, outsideText));
  Add("</th>");
}

void PageWriter::TextCell(CellKind kind, std::string_view outsideText) {
  Add("<td>");
  Add(ShortCellText(kind, outsideText));
  Add("</td>");
}

void PageWriter::EmptyCell() {
  Add("<td></td>");
}

void PageWriter::WholeCell(std::int64_t value) {
  Add(Element("td", {}, WholeText(value)));
}

void PageWriter::FigureCell(const Figure& figure, int decimals, bool isSigned) {
  const std::optional<std::string> text = FixedText(figure.value, decimals, sign_);
  if (figure.gap != Gap::kNone || !text) {
    Add(Element("td", {{"class", "gap"}},
                GapText(figure.gap == Gap::kNone ? Gap::kTooLarge : figure.gap)));
    return;
  }
  std::string kind(isSigned ? SignKind(*text) : "");
  if (CharacterCount(*text) > kLongestUnbrokenFigure) {
    kind.append(kind.empty() ? "" : " ").append("long");
  }
  Add(kind.empty() ? Element("td", {}, *text) : Element("td", {{"class", kind}}, *text));
}

std::string_view PageWriter::SignKind(std::string_view shown) {
  switch (SignOf(shown)) {
    case ShownSign::kBelowZero: return "loss";
    case ShownSign::kAboveZero: return "profit";
    case ShownSign::kZero: break;
  }
  return "";
}

std::string PageWriter::GapText(Gap gap) {
  gaps_.insert(gap);
  return "–" + Element("sup", {}, LetterOf(gap));
}

void PageWriter::GapNotes() {
  for (const GapNote& note : GapNoteList()) {
    if (gaps_.contains(note.gap)) {
      Add(Element("p", {{"class", "note"}}, Element("sup", {}, note.letter) + " " + note.text));
      Add("\n");
    }
  }
  gaps_.clear();
}
