#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "report/herd_figures.h"
#include "report/page_text.h"
#include "report/table_columns.h"

// Writes the page piece by piece to its stream, its tables' header rows and cells among it, and
// remembers which footnotes the current part of the page needs, lettered from a in the order they
// are first marked. Text from the file is escaped and cut to what its cell shows.
class PageWriter {
 public:
  PageWriter(std::ostream& out, DecimalSign sign);
  PageWriter(const PageWriter&) = delete;
  PageWriter& operator=(const PageWriter&) = delete;
  PageWriter(PageWriter&&) = delete;
  PageWriter& operator=(PageWriter&&) = delete;
  ~PageWriter() = default;

  // Page text, markup included.
  void Add(std::string_view text) {
    html_ += text;
    if (html_.size() >= kPieceSize) {
      Flush();
    }
  }
  // Sends what has been built so far on its way.
  void Flush();

  [[nodiscard]] DecimalSign Sign() const { return sign_; }

  // A paragraph of the notes below a part of the page.
  void Note(std::string_view text);

  // The header row of a table of these columns.
  void HeaderRow(std::span<const Column> columns);

  // Text from the file, as a row's header or a cell.
  void RowHeader(CellKind kind, std::string_view outsideText);
  void TextCell(CellKind kind, std::string_view outsideText);
  void EmptyCell();
  void WholeCell(std::int64_t value);
  // A figure with `decimals` decimals; with `isSigned`, a profit and a loss look different, as
  // they are shown (a figure shown as zero is neither), and a loss is marked with `lossNote`, a
  // footnote, when there is one.
  void FigureCell(const Figure& figure, int decimals, bool isSigned = false,
                  std::string_view lossNote = {});

  // "profit" or "loss", as the figure is shown; none for a figure shown as zero.
  static std::string_view SignKind(std::string_view shown);

  // The figure as shown, with `decimals` decimals; for one that cannot be given, "–" and the mark
  // of the footnote that says why.
  std::string FigureText(const Figure& figure, int decimals);

  // The footnotes marked since the last call, in the order of their letters.
  void Footnotes();

 private:
  // The mark of a footnote: its letter, as a superscript.
  std::string NoteMark(std::string_view note);
  // "–" and the mark of the footnote that says why.
  std::string GapText(Gap gap);

  // The page goes out in pieces of about this size.
  static constexpr std::size_t kPieceSize = std::size_t{64} << 10U;

  std::ostream& out_;
  DecimalSign sign_;
  std::string html_;
  std::vector<std::string> footnotes_;
};
