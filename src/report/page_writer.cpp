/*
 * Turns figures and texts into HTML table cells and notes, gathered in a buffer that goes to the
 * stream whenever it reaches a piece's size. A figure that cannot be given becomes a dash with a
 * lettered mark, whose text joins a list shared by the cells and figures of one part of the page.
 * Footnotes writes that list under the same letters and empties it, so it has to follow the last
 * mark of its part. The page needs a final Flush, since what is left below a full piece stays in
 * the buffer.
 */
#include "report/page_writer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// The footnote that says why a figure cannot be given.
std::string GapNote(Gap gap) {
  switch (gap) {
    case Gap::kNotInCalendar:
      return "The bought or sold date names no day of the calendar (such as ##/##/## or "
             "31/02/25), so the days on the farm and the daily gain cannot be worked out.";
    case Gap::kNoDaysOnFarm:
      return "The sold date is not after the bought date (years are read as " + TwoDigitYearRule() +
             "), so there are no days on the farm to work out a daily gain from.";
    case Gap::kNoWeightOut:
      return "There is no weight out (0 kg or less), so the kilograms gained, the daily gain and "
             "the breakeven price cannot be worked out.";
    case Gap::kNoWeightIn:
      return "There is no weight in (0 kg or less), so the kilograms gained and the daily gain "
             "cannot be worked out.";
    case Gap::kShortStay:
      return "Sold within " + std::to_string(kShortestGainSpan) +
             " days of its purchase: over so few days what the gut holds swamps what the animal "
             "gained, so no daily gain is worked out.";
    case Gap::kShortWeighingSpan:
      return "Its first and last weighings (the weight in and the weight out among them) lie "
             "fewer than " +
             std::to_string(kShortestGainSpan) +
             " days apart, or it has no two: over so few days what the gut holds swamps what the "
             "animal gained, so no daily gain is worked out.";
    case Gap::kNoGainInGroup: return "None of the group's animals has a daily gain.";
    case Gap::kTooLarge:
    case Gap::kNone: break;
  }
  // Serves kTooLarge, and any gap without a text of its own. FigureText turns kNone into kTooLarge
  // before it asks for a note.
  return "Too large to show: the sum runs beyond the largest number the totals can hold.";
}

// The letter of the footnote at `place` (from 0) of a part of the page: a to z, then aa, ab...
// (no part has more than a few).
std::string LetterOf(std::ptrdiff_t place) {
  std::string letters;
  // There is no letter for zero, so one is taken off before each division: place 25 gives "z";
  // place 26 starts at 27, gives "a", goes on with 26 / 26 = 1 and gives another "a", so "aa".
  for (auto left = place + 1; left > 0; left = (left - 1) / 26) {
    letters.insert(letters.begin(), static_cast<char>('a' + (left - 1) % 26));
  }
  return letters;
}

// Only a name gets the longer limit; every other kind is cut as a code.
std::string ShortCellText(CellKind kind, std::string_view outsideText) {
  return ShortHtmlText(outsideText, kind == CellKind::kName ? kLongestName : kLongestCode);
}

}  // namespace

PageWriter::PageWriter(std::ostream& out, DecimalSign sign) : out_(out), sign_(sign) {
  // Add appends before it compares sizes, so the buffer can pass a piece by the length of the last
  // text; the second half leaves room for that.
  html_.reserve(kPieceSize * 2);
}

void PageWriter::Flush() {
  out_.write(html_.data(), static_cast<std::streamsize>(html_.size()));
  html_.clear();
}

// The text is taken as markup, since Footnotes passes a superscript in it, so text from the file
// must be escaped beforehand.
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

void PageWriter::FigureCell(const Figure& figure, int decimals, bool isSigned,
                            std::string_view lossNote) {
  const std::optional<std::string> text = FixedText(figure.value, decimals, sign_);
  // A gap wins even over a value that could be formatted. Such a cell takes neither a sign's class
  // nor the loss note.
  if (figure.gap != Gap::kNone || !text) {
    Add(Element("td", {{"class", "gap"}}, FigureText(figure, decimals)));
    return;
  }
  std::string kind(isSigned ? SignKind(*text) : "");
  // Counts characters, not bytes, as a sign outside ASCII takes several bytes in UTF-8.
  if (CharacterCount(*text) > kLongestUnbrokenFigure) {
    kind.append(kind.empty() ? "" : " ").append("long");
  }
  const std::string shown =
      kind.starts_with("loss") && !lossNote.empty() ? *text + NoteMark(lossNote) : *text;
  Add(kind.empty() ? Element("td", {}, shown) : Element("td", {{"class", kind}}, shown));
}

std::string PageWriter::FigureText(const Figure& figure, int decimals) {
  const std::optional<std::string> text = FixedText(figure.value, decimals, sign_);
  if (figure.gap != Gap::kNone || !text) {
    // A figure without a gap gets here when it has no text, and its footnote then needs a reason.
    return GapText(figure.gap == Gap::kNone ? Gap::kTooLarge : figure.gap);
  }
  return *text;
}

std::string_view PageWriter::SignKind(std::string_view shown) {
  switch (SignOf(shown)) {
    case ShownSign::kBelowZero: return "loss";
    case ShownSign::kAboveZero: return "profit";
    case ShownSign::kZero: break;
  }
  return "";
}

// Notes are matched by their whole text, so a reason met again keeps its first letter.
std::string PageWriter::NoteMark(std::string_view note) {
  auto found = std::ranges::find(footnotes_, note);
  if (found == footnotes_.end()) {
    footnotes_.emplace_back(note);
    // Adding may move the vector's storage and leave the old iterator invalid, so it is taken
    // anew.
    found = std::prev(footnotes_.end());
  }
  // The letter is the note's place in the list, so entries must not be removed or reordered while
  // their marks await Footnotes.
  return Element("sup", {}, LetterOf(found - footnotes_.begin()));
}

std::string PageWriter::GapText(Gap gap) {
  return "–" + NoteMark(GapNote(gap));
}

void PageWriter::Footnotes() {
  for (std::size_t place = 0; place < footnotes_.size(); ++place) {
    Note(Element("sup", {}, LetterOf(static_cast<std::ptrdiff_t>(place))) + " " +
         footnotes_[place]);
  }
  // The next part of the page starts again at a.
  footnotes_.clear();
}
