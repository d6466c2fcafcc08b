#include "report/report_page.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/herd_dates.h"
#include "records/herd_totals.h"
#include "report/herd_figures.h"
#include "report/page_style.h"
#include "report/page_text.h"
#include "report/profit_chart.h"

namespace {

// The footnote letter of each reason a figure cannot be given, and the note itself.
struct GapNote {
  Gap gap;
  std::string_view letter;
  std::string_view text;
};

constexpr std::array kGapNotes = {
    GapNote{Gap::kNotInCalendar, "a",
            "The bought or sold date names no day of the calendar (such as ##/##/## or 31/02/25), "
            "so the days on the farm and the daily gain cannot be worked out."},
    GapNote{Gap::kNoDaysOnFarm, "b",
            "The sold date is not after the bought date (years are read as 2000 + yy), so there "
            "are no days on the farm to work out a daily gain from."},
    GapNote{Gap::kNoWeightOut, "c",
            "There is no weight out (0 kg or less), so the kilograms gained, the daily gain and "
            "the breakeven price cannot be worked out."},
    GapNote{Gap::kTooLarge, "d",
            "Too large to show: the sum runs beyond the largest number the totals can hold."},
};

std::string_view LetterOf(Gap gap) {
  for (const GapNote& note : kGapNotes) {
    if (note.gap == gap) {
      return note.letter;
    }
  }
  return "";
}

// Writes the page piece by piece, and remembers which footnotes the current table needs.
class PageWriter {
 public:
  explicit PageWriter(std::string& html) : html_(html) {}

  void Add(std::string_view text) { html_ += text; }

  // Text from the file: `kind` "text" for names, which may wrap, "code" for IDs and dates.
  void RowHeader(std::string_view kind, std::string_view outsideText) {
    html_ += Element("th", {{"scope", "row"}, {"class", std::string(kind)}}, HtmlText(outsideText));
  }
  void TextCell(std::string_view kind, std::string_view outsideText) {
    html_ += Element("td", {{"class", std::string(kind)}}, HtmlText(outsideText));
  }
  void EmptyCell() { html_ += "<td></td>"; }
  void WholeCell(std::int64_t value) { html_ += Element("td", {}, WholeText(value)); }

  // A figure with `decimals` decimals; with `isSigned`, a profit and a loss look different.
  void FigureCell(const Figure& figure, int decimals, bool isSigned = false) {
    const std::optional<std::string> text = FixedText(figure.value, decimals);
    if (figure.gap != Gap::kNone || !text) {
      html_ += Element("td", {{"class", "gap"}},
                       GapText(figure.gap == Gap::kNone ? Gap::kTooLarge : figure.gap));
    } else if (isSigned) {
      html_ += Element("td", {{"class", figure.value < 0 ? "loss" : "profit"}}, *text);
    } else {
      html_ += Element("td", {}, *text);
    }
  }

  // "–" and the mark of the footnote that says why.
  std::string GapText(Gap gap) {
    gaps_.insert(gap);
    return "–" + Element("sup", {}, LetterOf(gap));
  }

  // The footnotes of the figures written since the last call.
  void GapNotes() {
    for (const GapNote& note : kGapNotes) {
      if (gaps_.contains(note.gap)) {
        html_ += Element("p", {{"class", "note"}},
                         Element("sup", {}, note.letter) + " " + std::string(note.text)) +
                 "\n";
      }
    }
    gaps_.clear();
  }

 private:
  std::string& html_;
  std::set<Gap> gaps_;
};

// A row of column headers, each with its class ("text" and "code" columns are left-aligned) and
// the unit of its figures, in brackets after the name.
struct Column {
  std::string_view kind;
  std::string_view name;
  std::string_view unit = {};
};

std::string HeaderRow(std::span<const Column> columns) {
  std::string row = "<thead><tr>";
  for (const Column& column : columns) {
    std::string header(column.name);
    if (!column.unit.empty()) {
      header.append(" (").append(column.unit).append(")");
    }
    row += column.kind.empty()
               ? Element("th", {{"scope", "col"}}, header)
               : Element("th", {{"scope", "col"}, {"class", std::string(column.kind)}}, header);
  }
  return row + "</tr></thead>\n";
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
  page.Add("</style>\n</head>\n<body>\n");
}

void AddHeading(PageWriter& page, std::string_view fileName, const HerdSummary& summary) {
  page.Add("<header>\n");
  page.Add(Element("h1", {}, "Herd report: " + HtmlText(fileName)));
  page.Add("\n");
  page.Add(Element("p", {{"class", "period"}}, PeriodText(summary)));
  page.Add("\n</header>\n");
}

// One figure of the herd in numbers; `kind` "profit" or "loss" for the last, or none.
void AddFigure(PageWriter& page, std::string_view kind, std::string_view name,
               std::string_view value) {
  const std::string content = Element("dt", {}, name) + Element("dd", {}, value);
  page.Add(kind.empty() ? Element("div", {}, content)
                        : Element("div", {{"class", std::string(kind)}}, content));
  page.Add("\n");
}

std::string MoneyText(PageWriter& page, const Figure& money) {
  const std::optional<std::string> text = FixedText(money.value, 2);
  if (money.gap != Gap::kNone || !text) {
    return page.GapText(Gap::kTooLarge);
  }
  return *text;
}

void AddSummary(PageWriter& page, const HerdSummary& summary) {
  page.Add(R"(<section id="summary">
<h2>The herd in numbers</h2>
<dl class="figures">
)");
  AddFigure(page, "", "Animals", WholeText(summary.members));
  AddFigure(page, "", "Sold", WholeText(summary.sold));
  AddFigure(page, "", "Still on the farm", WholeText(summary.onFarm));
  AddFigure(page, "", "Costs, purchase and processing (€)",
            MoneyText(page, MoneyFigure(static_cast<double>(summary.sums.costs))));
  AddFigure(page, "", "Revenues (€)", MoneyText(page, MoneyFigure(summary.sums.revenues)));
  const Figure profit = MoneyFigure(Profit(summary.sums));
  const bool known = profit.gap == Gap::kNone;
  const bool loss = known && profit.value < 0;
  const std::string_view kind = !known ? "" : (loss ? "loss" : "profit");
  AddFigure(page, kind, loss ? "Loss (€)" : "Profit (€)", MoneyText(page, profit));
  page.Add("</dl>\n");
  page.GapNotes();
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

void AddGroupRow(PageWriter& page, const GroupFigures& group) {
  page.Add("<tr>");
  page.RowHeader("text", group.label);
  page.WholeCell(group.sums.members);
  page.FigureCell(MoneyFigure(static_cast<double>(group.sums.costs)), 2);
  page.FigureCell(MoneyFigure(group.sums.revenues), 2);
  page.FigureCell(MoneyFigure(Profit(group.sums)), 2, true);
  page.Add("</tr>\n");
}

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
  page.Add(ProfitChart(std::string(table.id) + "-chart", table.chartDescription, bars));
  page.Add("<figcaption>");
  page.Add(table.chartDescription);
  page.Add(
      ": a profit is a solid bar above the line, a loss a striped bar below it.</figcaption>\n"
      "</figure>\n");
}

void AddGroupTable(PageWriter& page, const GroupTable& table,
                   const std::vector<GroupFigures>& groups) {
  AddGroupChart(page, table, groups);
  page.Add("<div class=\"table\"><table>\n");
  const std::array<Column, 5> columns = {Column{"text", table.labelColumn},
                                         Column{"", table.countColumn}, Column{"", "Costs", "€"},
                                         Column{"", "Revenues", "€"}, Column{"", "Profit", "€"}};
  page.Add(HeaderRow(columns));
  page.Add("<tbody>\n");
  for (const GroupFigures& group : groups) {
    AddGroupRow(page, group);
  }
  page.Add("</tbody>\n</table></div>\n");
  page.GapNotes();
}

void AddSection(PageWriter& page, const GroupTable& table) {
  page.Add(StartTag("section", {{"id", std::string(table.id)}}));
  page.Add("\n");
  page.Add(Element("h2", {}, table.heading));
  page.Add("\n");
}

void AddNote(PageWriter& page, std::string_view text) {
  page.Add(Element("p", {{"class", "note"}}, text));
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
  const GroupTable table{"by-sale-year", "By sale year", "Year", "Animals sold",
                         "Profit or loss of the animals sold in each year (€)"};
  AddSection(page, table);
  const std::vector<GroupFigures> groups = BySaleYear(members);
  if (groups.empty()) {
    page.Add("<p>No animal has sale details yet.</p>\n");
  } else {
    AddGroupTable(page, table, groups);
  }
  std::string note =
      "Each animal with sale details counts in the year of its sold date, 2000 + yy, as the "
      "accounting menu totals a sale year /yy; a sold date without a two-digit year (such as "
      "##/##/##) counts as unknown.";
  if (summary.withoutSale > 0) {
    note += " The " + WholeText(summary.withoutSale) +
            (summary.withoutSale == 1 ? " animal without sale details, still on the farm, is"
                                      : " animals without sale details, still on the farm, are") +
            " not in this table.";
  }
  AddNote(page, note);
  page.Add("</section>\n");
}

// What the cells of an animal's row are written from, and where.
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
  row.page.RowHeader("code", row.member.getAnimalid());
}
void SupplierCell(const AnimalRow& row) {
  row.page.TextCell("text", row.member.getSupplierName());
}
void BreedCell(const AnimalRow& row) {
  row.page.TextCell("text", row.member.getBreed());
}
void SexCell(const AnimalRow& row) {
  row.page.TextCell("code", row.member.getSex());
}
void BoughtCell(const AnimalRow& row) {
  row.page.TextCell("code", row.member.getBoughtDate());
}
void SoldCell(const AnimalRow& row) {
  row.page.TextCell("code", row.member.getSellDate());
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
    AnimalColumn{{"code", "Animal ID"}, IdCell, IdCell},
    AnimalColumn{{"text", "Supplier"}, SupplierCell, SupplierCell},
    AnimalColumn{{"text", "Breed"}, BreedCell, BreedCell},
    AnimalColumn{{"text", "Sex"}, SexCell, SexCell},
    AnimalColumn{{"text", "Bought"}, BoughtCell, BoughtCell},
    AnimalColumn{{"text", "Sold"}, SoldCell, NoCell},
    AnimalColumn{{"", "Days on farm"},
                 DaysCell,
                 NoCell,
                 "days on farm run from the bought date to the sold date"},
    AnimalColumn{{"", "Weight in", "kg"}, WeightInCell, WeightInCell},
    AnimalColumn{{"", "Weight out", "kg"}, WeightOutCell, NoCell},
    AnimalColumn{{"", "Kg gained"}, GainedCell, NoCell},
    AnimalColumn{{"", "Average daily gain", "kg/day"},
                 DailyGainCell,
                 NoCell,
                 "the daily gain is the kilograms gained over those days"},
    AnimalColumn{{"", "Cost + processing", "€"}, CostsCell, CostsCell},
    AnimalColumn{{"", "Gross sale price", "€"}, GrossCell, NoCell},
    AnimalColumn{{"", "Margin", "€"},
                 MarginCell,
                 NoCell,
                 "the margin is the gross sale price less the cost and the processing cost"},
    AnimalColumn{{"", "Breakeven per kg", "€/kg"},
                 BreakevenCell,
                 NoCell,
                 "the breakeven price is the cost and the processing cost over the weight out"},
};

// The header row's columns, taken from the table.
constexpr std::array<Column, kAnimalColumns.size()> kAnimalHeaders = [] {
  std::array<Column, kAnimalColumns.size()> headers{};
  for (std::size_t place = 0; place < kAnimalColumns.size(); ++place) {
    headers.at(place) = kAnimalColumns.at(place).header;
  }
  return headers;
}();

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
<div class="table"><table>
)");
  page.Add(HeaderRow(kAnimalHeaders));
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

std::string ReportPage(std::string_view fileName, MemberView members) {
  std::string html;
  PageWriter page(html);
  const HerdSummary summary = SummarizeHerd(members);
  AddHead(page, fileName);
  AddHeading(page, fileName, summary);
  if (members.empty()) {
    page.Add(Element("p", {{"class", "empty"}}, "The herd data file holds no animals."));
    page.Add("\n");
  } else {
    AddSummary(page, summary);
    AddBySupplier(page, members);
    AddBySaleYear(page, members, summary);
    AddEachAnimal(page, members);
  }
  page.Add("</body>\n</html>\n");
  return html;
}
