#include "report/report_page.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "records/herd_dates.h"
#include "records/herd_totals.h"
#include "report/herd_figures.h"
#include "report/page_style.h"
#include "report/page_text.h"
#include "report/profit_chart.h"
#include "text/utf8.h"

namespace {

// The page goes out in pieces of about this size.
constexpr std::size_t kPieceSize = std::size_t{64} << 10U;

// The most characters of a name (a supplier, a breed) and of a code (an ID, a sex, a date) that a
// table cell shows; the rest of a longer one is left out, for an "…".
constexpr std::size_t kLongestName = 80;
constexpr std::size_t kLongestCode = 16;

// A figure of more characters than this (−999 999 999.99) may wrap on a narrow screen, where it
// would otherwise push its column out of view.
constexpr std::size_t kLongestUnbrokenFigure = 14;

// How a year is read from its two digits, as the notes tell it: "2000 + yy".
std::string YearOfTwoDigits() {
  return std::to_string(kCentury) + " + yy";
}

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
              "The sold date is not after the bought date (years are read as " + YearOfTwoDigits() +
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

// What a column holds, which decides how its cells are aligned, wrapped and cut.
enum class CellKind {
  kFigure,  // a number, right-aligned
  kName,    // text from the file that may wrap
  kCode,    // text from the file that stays on one line: an ID, a sex, a date
};

// Writes the page piece by piece to its stream, and remembers which footnotes the current table
// needs.
class PageWriter {
 public:
  PageWriter(std::ostream& out, DecimalSign sign) : out_(out), sign_(sign) {
    html_.reserve(kPieceSize * 2);
  }
  PageWriter(const PageWriter&) = delete;
  PageWriter& operator=(const PageWriter&) = delete;
  PageWriter(PageWriter&&) = delete;
  PageWriter& operator=(PageWriter&&) = delete;
  ~PageWriter() = default;

  void Add(std::string_view text) {
    html_ += text;
    if (html_.size() >= kPieceSize) {
      Flush();
    }
  }

  // Sends what has been built so far on its way.
  void Flush() {
    out_.write(html_.data(), static_cast<std::streamsize>(html_.size()));
    html_.clear();
  }

  [[nodiscard]] DecimalSign Sign() const { return sign_; }

  // Text from the file, as a row's header or a cell.
  void RowHeader(CellKind kind, std::string_view outsideText) {
    Add("<th scope=\"row\">");
    Add(ShortHtmlText(outsideText, kind == CellKind::kName ? kLongestName : kLongestCode));
    Add("</th>");
  }
  void TextCell(CellKind kind, std::string_view outsideText) {
    Add("<td>");
    Add(ShortHtmlText(outsideText, kind == CellKind::kName ? kLongestName : kLongestCode));
    Add("</td>");
  }
  void EmptyCell() { Add("<td></td>"); }
  void WholeCell(std::int64_t value) { Add(Element("td", {}, WholeText(value))); }

  // A figure with `decimals` decimals; with `isSigned`, a profit and a loss look different, as
  // they are shown (a figure shown as zero is neither).
  void FigureCell(const Figure& figure, int decimals, bool isSigned = false) {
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

  // "profit" or "loss", as the figure is shown; none for a figure shown as zero.
  static std::string_view SignKind(std::string_view shown) {
    switch (SignOf(shown)) {
      case ShownSign::kBelowZero: return "loss";
      case ShownSign::kAboveZero: return "profit";
      case ShownSign::kZero: break;
    }
    return "";
  }

  // "–" and the mark of the footnote that says why.
  std::string GapText(Gap gap) {
    gaps_.insert(gap);
    return "–" + Element("sup", {}, LetterOf(gap));
  }

  // The footnotes of the figures written since the last call.
  void GapNotes() {
    for (const GapNote& note : GapNoteList()) {
      if (gaps_.contains(note.gap)) {
        Add(Element("p", {{"class", "note"}}, Element("sup", {}, note.letter) + " " + note.text));
        Add("\n");
      }
    }
    gaps_.clear();
  }

 private:
  std::ostream& out_;
  DecimalSign sign_;
  std::string html_;
  std::set<Gap> gaps_;
};

// A column's header, with the unit of its figures in brackets after the name, and what its cells
// hold. The table's first column names the row; a column kept in view stays on the screen's right
// edge while the others scroll under it on a narrow screen.
struct Column {
  CellKind kind = CellKind::kFigure;
  std::string_view name;
  std::string_view unit = {};
  bool keptInView = false;
};

template <typename Columns>
std::string HeaderRow(const Columns& columns) {
  std::string row = "<thead><tr>";
  for (const auto& cell : columns) {
    std::string header(cell.header.name);
    if (!cell.header.unit.empty()) {
      header.append(" (").append(cell.header.unit).append(")");
    }
    row += Element("th", {{"scope", "col"}}, header);
  }
  return row + "</tr></thead>\n";
}

// ".TABLE ROWS > :nth-child(N)" for each place N (from 0) of the columns, as one selector.
std::string Selector(std::string_view table, std::string_view rows,
                     const std::vector<std::size_t>& places) {
  std::string selector;
  for (const std::size_t place : places) {
    selector.append(selector.empty() ? "." : ", .")
        .append(table)
        .append(" ")
        .append(rows)
        .append(" > :nth-child(")
        .append(std::to_string(place + 1))
        .append(")");
  }
  return selector;
}

// The style of a table's columns, by their place: text on the left, names wrapping, and the
// column kept in view on the right, over the columns that scroll under it (its header over
// theirs too).
template <typename Columns>
std::string ColumnStyle(std::string_view table, const Columns& columns) {
  std::vector<std::size_t> text;
  std::vector<std::size_t> names;
  std::vector<std::size_t> kept;
  for (std::size_t place = 0; place < columns.size(); ++place) {
    const Column& column = columns[place].header;
    if (column.kind != CellKind::kFigure) {
      text.push_back(place);
    }
    if (column.kind == CellKind::kName) {
      names.push_back(place);
    }
    if (column.keptInView) {
      kept.push_back(place);
    }
  }
  std::string style;
  if (!text.empty()) {
    style += Selector(table, "tr", text) + " { text-align: left; }\n";
  }
  if (!names.empty()) {
    style += Selector(table, "tr", names) +
             " { white-space: normal; overflow-wrap: anywhere; min-width: 6rem; }\n";
  }
  if (!kept.empty()) {
    style += "@media screen {\n" + Selector(table, "tr", kept) +
             " { position: sticky; right: 0; z-index: 1; box-shadow: inset 1px 0 #c8c8c8; }\n" +
             Selector(table, "thead tr", kept) + " { z-index: 3; }\n}\n";
  }
  return style;
}

std::string PeriodText(const HerdSummary& summary) {
  if (summary.members == 0) {
    return "No animals bought";
  }
  std::string text = "No purchase date is a day of the calendar";
  if (summary.firstPurchase && summary.lastPurchase) {
    text = "Animals bought from " + FullDateText(*summary.firstPurchase) + " to " +
           FullDateText(*summary.lastPurchase);
    if (summary.purchasesNotInCalendar > 0) {
      text += " (and " + WholeText(summary.purchasesNotInCalendar) +
              (summary.purchasesNotInCalendar == 1 ? " date that names" : " dates that name") +
              " no day of the calendar)";
    }
  }
  return text;
}

// The table of the suppliers or of the sale years: what each row is written from.
using GroupCell = void (*)(PageWriter&, const GroupFigures&);

struct GroupColumn {
  Column header;
  GroupCell cell;
};

void GroupLabelCell(PageWriter& page, const GroupFigures& group) {
  page.RowHeader(CellKind::kName, group.label);
}
void GroupCountCell(PageWriter& page, const GroupFigures& group) {
  page.WholeCell(group.sums.members);
}
void GroupCostsCell(PageWriter& page, const GroupFigures& group) {
  page.FigureCell(MoneyFigure(static_cast<double>(group.sums.costs)), 2);
}
void GroupRevenuesCell(PageWriter& page, const GroupFigures& group) {
  page.FigureCell(MoneyFigure(group.sums.revenues), 2);
}
void GroupProfitCell(PageWriter& page, const GroupFigures& group) {
  page.FigureCell(MoneyFigure(Profit(group.sums)), 2, true);
}

// The columns of the tables by supplier and by sale year, in their order. The first two take
// their names from the table (GroupTable).
constexpr std::array kGroupColumns = {
    GroupColumn{{CellKind::kName, "", {}}, GroupLabelCell},
    GroupColumn{{CellKind::kFigure, "", {}}, GroupCountCell},
    GroupColumn{{CellKind::kFigure, "Costs", "€"}, GroupCostsCell},
    GroupColumn{{CellKind::kFigure, "Revenues", "€"}, GroupRevenuesCell},
    GroupColumn{{CellKind::kFigure, "Profit", "€", true}, GroupProfitCell},
};

// What each animal's row is written from.
struct AnimalRow {
  PageWriter& page;
  const FarmAnimal& member;
  const AnimalFigures& figures;
};

using AnimalCell = void (*)(const AnimalRow&);

void NoCell(const AnimalRow& row) {
  row.page.EmptyCell();
}
void IdCell(const AnimalRow& row) {
  row.page.RowHeader(CellKind::kCode, row.member.getAnimalid());
}
void SupplierCell(const AnimalRow& row) {
  row.page.TextCell(CellKind::kName, row.member.getSupplierName());
}
void BreedCell(const AnimalRow& row) {
  row.page.TextCell(CellKind::kName, row.member.getBreed());
}
void SexCell(const AnimalRow& row) {
  row.page.TextCell(CellKind::kCode, row.member.getSex());
}
void BoughtCell(const AnimalRow& row) {
  row.page.TextCell(CellKind::kCode, row.member.getBoughtDate());
}
void SoldCell(const AnimalRow& row) {
  row.page.TextCell(CellKind::kCode, row.member.getSellDate());
}
void DaysCell(const AnimalRow& row) {
  row.page.FigureCell(row.figures.daysOnFarm, 0);
}
void WeightInCell(const AnimalRow& row) {
  row.page.WholeCell(std::int64_t{row.member.getInWeight()});
}
void WeightOutCell(const AnimalRow& row) {
  row.page.WholeCell(std::int64_t{row.member.getOutWeight()});
}
void GainedCell(const AnimalRow& row) {
  row.page.FigureCell(row.figures.kgGained, 0);
}
void DailyGainCell(const AnimalRow& row) {
  row.page.FigureCell(row.figures.dailyGain, 2);
}
void CostsCell(const AnimalRow& row) {
  row.page.FigureCell(MoneyFigure(static_cast<double>(row.figures.costs)), 2);
}
void GrossCell(const AnimalRow& row) {
  row.page.FigureCell(MoneyFigure(row.member.getGrossSaleprice()), 2);
}
void MarginCell(const AnimalRow& row) {
  row.page.FigureCell(row.figures.margin, 2, true);
}
void BreakevenCell(const AnimalRow& row) {
  row.page.FigureCell(row.figures.breakeven, 2);
}

// A column of the table of each animal: its header, its cell in the row of an animal with sale
// details (sold) and of one without (still on the farm), and what its figure is, for the note
// below the table.
struct AnimalColumn {
  Column header;
  AnimalCell sold;
  AnimalCell unsold;
  std::string_view footnote = {};
};

// The columns of the table of each animal, in their order: a new column is a row here, with the
// cell that shows it.
constexpr std::array kAnimalColumns = {
    AnimalColumn{{CellKind::kCode, "Animal ID"}, IdCell, IdCell},
    AnimalColumn{{CellKind::kName, "Supplier"}, SupplierCell, SupplierCell},
    AnimalColumn{{CellKind::kName, "Breed"}, BreedCell, BreedCell},
    AnimalColumn{{CellKind::kCode, "Sex"}, SexCell, SexCell},
    AnimalColumn{{CellKind::kCode, "Bought"}, BoughtCell, BoughtCell},
    AnimalColumn{{CellKind::kCode, "Sold"}, SoldCell, NoCell},
    AnimalColumn{{CellKind::kFigure, "Days on farm"},
                 DaysCell,
                 NoCell,
                 "days on farm run from the bought date to the sold date"},
    AnimalColumn{{CellKind::kFigure, "Weight in", "kg"}, WeightInCell, WeightInCell},
    AnimalColumn{{CellKind::kFigure, "Weight out", "kg"}, WeightOutCell, NoCell},
    AnimalColumn{{CellKind::kFigure, "Kg gained"}, GainedCell, NoCell},
    AnimalColumn{{CellKind::kFigure, "Average daily gain", "kg/day"},
                 DailyGainCell,
                 NoCell,
                 "the daily gain is the kilograms gained over those days"},
    AnimalColumn{{CellKind::kFigure, "Cost + processing", "€"}, CostsCell, CostsCell},
    AnimalColumn{{CellKind::kFigure, "Gross sale price", "€"}, GrossCell, NoCell},
    AnimalColumn{{CellKind::kFigure, "Margin", "€", true},
                 MarginCell,
                 NoCell,
                 "the margin is the gross sale price less the cost and the processing cost"},
    AnimalColumn{{CellKind::kFigure, "Breakeven per kg", "€/kg"},
                 BreakevenCell,
                 NoCell,
                 "the breakeven price is the cost and the processing cost over the weight out"},
};

constexpr std::string_view kPageStart = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; style-src 'unsafe-inline'">
<meta name="viewport" content="width=device-width, initial-scale=1">
)";

void AddHead(PageWriter& page, std::string_view fileName) {
  page.Add(kPageStart);
  page.Add(Element("title", {}, "Herd report: " + HtmlText(fileName)));
  page.Add("\n<style>\n");
  page.Add(kPageStyle);
  page.Add(ColumnStyle("groups", kGroupColumns));
  page.Add(ColumnStyle("animals", kAnimalColumns));
  page.Add("</style>\n</head>\n<body>\n");
}

void AddHeading(PageWriter& page, std::string_view fileName, const HerdSummary& summary) {
  page.Add("<header>\n");
  page.Add(Element("h1", {}, "Herd report: " + HtmlText(fileName)));
  page.Add("\n");
  page.Add(Element("p", {{"class", "period"}}, PeriodText(summary)));
  page.Add("\n</header>\n");
}

void AddNote(PageWriter& page, std::string_view text) {
  page.Add(Element("p", {{"class", "note"}}, text));
  page.Add("\n");
}

// One figure of the herd in numbers; `kind` "profit" or "loss" for the last, or none.
void AddFigure(PageWriter& page, std::string_view kind, std::string_view name,
               std::string_view value) {
  const std::string content = Element("dt", {}, name) + Element("dd", {}, value);
  page.Add(kind.empty() ? Element("div", {}, content)
                        : Element("div", {{"class", std::string(kind)}}, content));
  page.Add("\n");
}

void AddMoneyFigure(PageWriter& page, std::string_view name, const Figure& money,
                    bool isSigned = false) {
  const std::optional<std::string> text = FixedText(money.value, 2, page.Sign());
  if (money.gap != Gap::kNone || !text) {
    AddFigure(page, "", name, page.GapText(Gap::kTooLarge));
    return;
  }
  AddFigure(page, isSigned ? PageWriter::SignKind(*text) : "", name, *text);
}

void AddSummary(PageWriter& page, const HerdSummary& summary) {
  page.Add(R"(<section id="summary">
<h2>The herd in numbers</h2>
<dl class="figures">
)");
  AddFigure(page, "", "Animals", WholeText(summary.members));
  AddFigure(page, "", "With sale details", WholeText(summary.members - summary.withoutSale));
  AddFigure(page, "", "Sold (flag set)", WholeText(summary.sold));
  AddFigure(page, "", "Still on the farm", WholeText(summary.withoutSale));
  AddMoneyFigure(page, "Costs, purchase and processing (€)",
                 MoneyFigure(static_cast<double>(summary.sums.costs)));
  AddMoneyFigure(page, "Revenues (€)", MoneyFigure(summary.sums.revenues));
  AddMoneyFigure(page, "Profit (€)", MoneyFigure(Profit(summary.sums)), true);
  page.Add("</dl>\n");
  page.GapNotes();
  AddNote(page,
          "An animal has sale details once anything of its sale is entered: a sold date, a weight "
          "out, a processing cost, a price or the sold flag; the others are still on the farm. "
          "Sold (flag set) counts the sold flag alone, which an animal with sale details may "
          "lack. A profit below zero is a loss.");
  page.Add("</section>\n");
}

// What tells the table by supplier from the table by sale year.
struct GroupTable {
  std::string_view id;
  std::string_view heading;
  std::string_view labelColumn;
  std::string_view countColumn;
  std::string_view chartDescription;
};

void AddGroupChart(PageWriter& page, const GroupTable& table,
                   const std::vector<GroupFigures>& groups) {
  std::vector<ChartBar> bars;
  bars.reserve(groups.size());
  for (const GroupFigures& group : groups) {
    const Figure profit = MoneyFigure(Profit(group.sums));
    bars.push_back(
        {group.label, profit.gap == Gap::kNone ? std::optional(profit.value) : std::nullopt});
  }
  page.Add("<figure>\n");
  page.Add(
      ProfitChart(std::string(table.id) + "-chart", table.chartDescription, bars, page.Sign()));
  page.Add("<figcaption>");
  page.Add(table.chartDescription);
  page.Add(": ");
  page.Add(kChartKey);
  page.Add(".</figcaption>\n</figure>\n");
}

void AddGroupTable(PageWriter& page, const GroupTable& table,
                   const std::vector<GroupFigures>& groups) {
  page.Add("<div class=\"group\">\n");
  AddGroupChart(page, table, groups);
  page.Add("<div class=\"table\" tabindex=\"0\"><table class=\"groups\">\n");
  std::array<GroupColumn, kGroupColumns.size()> columns = kGroupColumns;
  columns[0].header.name = table.labelColumn;
  columns[1].header.name = table.countColumn;
  page.Add(HeaderRow(columns));
  page.Add("<tbody>\n");
  for (const GroupFigures& group : groups) {
    page.Add("<tr>");
    for (const GroupColumn& column : kGroupColumns) {
      column.cell(page, group);
    }
    page.Add("</tr>\n");
  }
  page.Add("</tbody>\n</table></div>\n</div>\n");
  page.GapNotes();
}

void AddSection(PageWriter& page, const GroupTable& table) {
  page.Add(StartTag("section", {{"id", std::string(table.id)}}));
  page.Add("\n");
  page.Add(Element("h2", {}, table.heading));
  page.Add("\n");
}

void AddBySupplier(PageWriter& page, MemberView members) {
  const GroupTable table{"by-supplier", "By supplier", "Supplier", "Animals",
                         "Profit or loss of each supplier's animals (€)"};
  AddSection(page, table);
  AddGroupTable(page, table, BySupplier(members));
  AddNote(page,
          "Costs are the purchase and processing costs of all of a supplier's animals, sold or "
          "not; revenues are their gross sale prices.");
  page.Add("</section>\n");
}

void AddBySaleYear(PageWriter& page, MemberView members, const HerdSummary& summary) {
  const GroupTable table{"by-sale-year", "By sale year", "Year", "With sale details",
                         "Profit or loss of the animals sold in each year (€)"};
  AddSection(page, table);
  const std::vector<GroupFigures> groups = BySaleYear(members);
  if (groups.empty()) {
    page.Add("<p>No animal has sale details yet.</p>\n");
  } else {
    AddGroupTable(page, table, groups);
  }
  std::string note =
      "Each animal with sale details counts in the year of its sold date, " + YearOfTwoDigits() +
      ", as the accounting menu totals a sale year /yy; a sold date without a two-digit year "
      "(such as ##/##/##) counts as unknown.";
  if (summary.withoutSale > 0) {
    note += " The " + WholeText(summary.withoutSale) +
            (summary.withoutSale == 1 ? " animal still on the farm is"
                                      : " animals still on the farm are") +
            " not in this table.";
  }
  AddNote(page, note);
  page.Add("</section>\n");
}

void AddAnimalRow(PageWriter& page, const FarmAnimal& member) {
  const AnimalFigures figures = FiguresOf(member);
  const AnimalRow row{page, member, figures};
  page.Add("<tr>");
  for (const AnimalColumn& column : kAnimalColumns) {
    (figures.hasSale ? column.sold : column.unsold)(row);
  }
  page.Add("</tr>\n");
}

// The note below the table: after what the empty cells mean, the columns' footnotes as one
// sentence.
std::string AnimalNote() {
  std::string footnotes;
  for (const AnimalColumn& column : kAnimalColumns) {
    if (!column.footnote.empty()) {
      footnotes.append(footnotes.empty() ? "" : "; ").append(column.footnote);
    }
  }
  std::string note = "The sale columns of an animal still on the farm are empty.";
  if (!footnotes.empty()) {
    const char first = footnotes.front();
    footnotes.front() = first >= 'a' && first <= 'z' ? static_cast<char>(first - 'a' + 'A') : first;
    note.append(" ").append(footnotes).append(".");
  }
  return note;
}

void AddEachAnimal(PageWriter& page, MemberView members) {
  page.Add(R"(<section id="each-animal">
<h2>Each animal</h2>
<div class="table" tabindex="0"><table class="animals">
)");
  page.Add(HeaderRow(kAnimalColumns));
  page.Add("<tbody>\n");
  for (const FarmAnimal& member : members) {
    AddAnimalRow(page, member);
  }
  page.Add("</tbody>\n</table></div>\n");
  page.GapNotes();
  AddNote(page, AnimalNote());
  page.Add("</section>\n");
}

}  // namespace

void WriteReportPage(std::ostream& out, std::string_view fileName, MemberView members,
                     DecimalSign sign) {
  PageWriter page(out, sign);
  const HerdSummary summary = SummarizeHerd(members);
  AddHead(page, fileName);
  AddHeading(page, fileName, summary);
  if (members.empty()) {
    page.Add(Element("p", {{"class", "empty"}}, "The herd data file holds no animals."));
    page.Add("\n");
  } else {
    AddSummary(page, summary);
    page.Add(ChartPatterns());
    AddBySupplier(page, members);
    AddBySaleYear(page, members, summary);
    AddEachAnimal(page, members);
  }
  page.Add("</body>\n</html>\n");
  page.Flush();
}
