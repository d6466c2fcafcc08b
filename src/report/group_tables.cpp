/*
 * Writes the page sections that sum up the herd by supplier, by breed and by sale year. A table is
 * described by an array of columns, each pairing a header with a function that writes one cell;
 * headers and rows are written by walking the same arrays in the same order, which keeps them
 * aligned. The supplier and sale year sections share the code that draws a profit chart and writes
 * a table below it, while the breed section has no chart and takes its rows from growth figures
 * alone. Everything is appended to one PageWriter, so the calls must run in the order of the
 * finished HTML.
 */
#include "report/group_tables.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/herd_totals.h"
#include "records/member_view.h"
#include "records/record_fields.h"
#include "report/growth_figures.h"
#include "report/herd_figures.h"
#include "report/page_style.h"
#include "report/page_text.h"
#include "report/page_writer.h"
#include "report/profit_chart.h"
#include "report/table_columns.h"

namespace {

// A column of a table of groups: its header, and the cell of a group's row, written from the
// group's figures (by supplier, by sale year) or its growth (by breed, and the growth columns).
template <typename Group>
struct ColumnOf {
  Column header;
  // Called without a null check, so every column listed in the arrays below must name its cell
  // function.
  void (*cell)(PageWriter&, const Group&) = nullptr;
};
using GroupColumn = ColumnOf<GroupFigures>;
using GrowthColumn = ColumnOf<GroupGrowth>;

// The group's name (or year), which names its row.
template <typename Group>
void LabelCell(PageWriter& page, const Group& group) {
  page.RowHeader(CellKind::kName, group.label);
}
void GroupCountCell(PageWriter& page, const GroupFigures& group) {
  page.WholeCell(group.sums.members);
}
void GroupCostsCell(PageWriter& page, const GroupFigures& group) {
  page.FigureCell(MoneyFigure(static_cast<double>(group.sums.costs)), 2);
}
void GroupRevenuesCell(PageWriter& page, const GroupFigures& group) {
  page.FigureCell(RevenuesFigure(group.sums), 2);
}
// The notes of a supplier's loss that holds the costs of animals still on the farm.
constexpr std::string_view kLossOfAnimalsOnFarm =
    "A loss only because of animals still on the farm: their costs are counted and their sale is "
    "not yet; the supplier's animals sold made no loss.";
constexpr std::string_view kLossWithAnimalsOnFarm =
    "A loss that holds the costs of animals still on the farm, which earn nothing until they are "
    "sold.";

// The note that a group's loss would need: none when it holds no animal still on the farm.
std::string_view LossNote(const GroupFigures& group) {
  // The costs of unsold animals are the only thing these notes explain, so a group without such
  // animals gets an empty note.
  if (group.onFarm.members == 0) {
    return {};
  }
  // Judges the sold animals on their own. If they earned 300 and the animals on the farm cost 500,
  // the group shows -200 but the sold ones made no loss, so the first note applies; had the sold
  // ones lost 50, the second would.
  return FullProfit(group.sold) >= 0.0 ? kLossOfAnimalsOnFarm : kLossWithAnimalsOnFarm;
}

void GroupProfitCell(PageWriter& page, const GroupFigures& group) {
  // The note is handed over whatever the sign of the profit; nothing here tests whether the group
  // made a loss.
  page.FigureCell(ProfitFigure(group.sums), 2, true, LossNote(group));
}

// The columns of the tables by supplier and by sale year, in their order. The first two take
// their names from the table (GroupTable).
constexpr std::array kGroupColumns = {
    GroupColumn{{CellKind::kName, "", {}}, LabelCell<GroupFigures>},
    GroupColumn{{CellKind::kFigure, "", {}}, GroupCountCell},
    GroupColumn{{CellKind::kFigure, "Costs", "€"}, GroupCostsCell},
    GroupColumn{{CellKind::kFigure, "Revenues", "€"}, GroupRevenuesCell},
    GroupColumn{{CellKind::kFigure, "Profit", "€"}, GroupProfitCell},
};

void GrowthCountCell(PageWriter& page, const GroupGrowth& group) {
  page.WholeCell(group.members);
}
void MeanGainCell(PageWriter& page, const GroupGrowth& group) {
  // A group without a mean gain is passed on as a gap with its reason, not as a gain of zero.
  page.FigureCell(
      group.meanGain ? Figure{.value = *group.meanGain} : Figure{.gap = Gap::kNoGainInGroup}, 2);
}
void FallingBehindCell(PageWriter& page, const GroupGrowth& group) {
  page.WholeCell(group.fallingBehind);
}

// The columns a group's growth adds to its table, after its own.
constexpr std::array kGrowthColumns = {
    GrowthColumn{{CellKind::kFigure, "Mean daily gain", "kg/day"}, MeanGainCell},
    GrowthColumn{{CellKind::kFigure, "Falling behind"}, FallingBehindCell},
};

// The table by breed: these, then the growth columns.
constexpr std::array kBreedColumns = {
    GrowthColumn{{CellKind::kName, FieldOf(RecordField::kBreed).pageHeading},
                 LabelCell<GroupGrowth>},
    GrowthColumn{{CellKind::kFigure, "Animals"}, GrowthCountCell},
};

constexpr std::string_view kGrowthNote =
    "The mean daily gain of a group is the mean of its animals' own daily gains, never the gain "
    "of the group's total weight, which animals weighed on different days would swell; falling "
    "behind counts its animals on the farm that the growth section names.";

void AddGrowthCells(PageWriter& page, const GroupGrowth& group) {
  for (const GrowthColumn& column : kGrowthColumns) {
    column.cell(page, group);
  }
}

// The group's growth, found by its label among groups in byte order of their labels.
const GroupGrowth* GrowthOfGroup(std::span<const GroupGrowth> growth, std::string_view label) {
  // The binary search relies on the byte order of the labels. It stops at the first label not
  // below the wanted one, so a search for "Brown" among "Angus" and "Hereford" lands on
  // "Hereford"; the comparison after it turns that into no match. The pointer returned points into
  // the caller's groups and lasts no longer than they do.
  const auto found = std::ranges::lower_bound(growth, label, {}, &GroupGrowth::label);
  return found != growth.end() && found->label == label ? &*found : nullptr;
}

// What tells the table by supplier from the table by sale year.
struct GroupTable {
  // Serves as the id of the section and, with "-chart" added, as that of the chart inside it.
  std::string_view id;
  std::string_view heading;
  std::string_view labelColumn;
  std::string_view countColumn;
  // Used twice: as the description given to the chart and as the start of the visible caption.
  std::string_view chartDescription;
};

void AddGroupChart(PageWriter& page, const GroupTable& table,
                   const std::vector<GroupFigures>& groups) {
  std::vector<ChartBar> bars;
  bars.reserve(groups.size());
  for (const GroupFigures& group : groups) {
    const Figure profit = ProfitFigure(group.sums);
    // A profit that can't be given becomes an empty bar value, so that the chart doesn't take it
    // for a profit of zero.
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

// The table of the groups, with their growth columns when `growth` holds the groups' growth.
void AddGroupTable(PageWriter& page, const GroupTable& table,
                   const std::vector<GroupFigures>& groups, std::span<const GroupGrowth> growth) {
  page.Add("<div class=\"group\">\n");
  AddGroupChart(page, table, groups);
  page.Add("<div class=\"table\" tabindex=\"0\"><table class=\"groups\">\n");
  std::vector<Column> headers;
  headers.reserve(kGroupColumns.size() + kGrowthColumns.size());
  for (const GroupColumn& column : kGroupColumns) {
    headers.push_back(column.header);
  }
  // The shared columns leave these two names blank, so they are filled in on this copy. The places
  // 0 and 1 are tied to the order of kGroupColumns: moving its label or count column means
  // changing them too.
  headers[0].name = table.labelColumn;
  headers[1].name = table.countColumn;
  // An empty `growth` means no growth columns: the table then has five headers, otherwise seven.
  if (!growth.empty()) {
    for (const GrowthColumn& column : kGrowthColumns) {
      headers.push_back(column.header);
    }
  }
  page.HeaderRow(headers);
  page.Add("<tbody>\n");
  for (const GroupFigures& group : groups) {
    page.Add("<tr>");
    for (const GroupColumn& column : kGroupColumns) {
      column.cell(page, group);
    }
    // Written after the group's own cells, to fall under the headers added last. With an empty
    // `growth` the search finds nothing, which matches the headers left out above.
    if (const GroupGrowth* own = GrowthOfGroup(growth, group.label)) {
      AddGrowthCells(page, *own);
    }
    page.Add("</tr>\n");
  }
  page.Add("</tbody>\n</table></div>\n</div>\n");
  // Has to follow the rows, since the profit cells hand their loss notes to the page only as they
  // are written.
  page.Footnotes();
}

// Leaves the section open: the caller writes the closing tag after its table and notes.
void AddSection(PageWriter& page, const GroupTable& table) {
  page.Add(StartTag("section", {{"id", std::string(table.id)}}));
  page.Add("\n");
  page.Add(Element("h2", {}, table.heading));
  page.Add("\n");
}

}  // namespace

void AddBySupplier(PageWriter& page, MemberView members, const HerdGrowth* growth) {
  const GroupTable table{"by-supplier", "By supplier", FieldOf(RecordField::kSupplier).pageHeading,
                         "Animals", "Profit or loss of each supplier's animals (€)"};
  AddSection(page, table);
  // Kept in a local because the table only borrows it as a span. Without weighing files it stays
  // empty, which is how AddGroupTable knows to leave the growth columns out.
  const std::vector<GroupGrowth> suppliers =
      growth == nullptr ? std::vector<GroupGrowth>()
                        : GrowthByGroup(members, *growth, GrowthGroup::kSupplier);
  AddGroupTable(page, table, BySupplier(members), suppliers);
  page.Note(
      "Costs are the purchase and processing costs of all of a supplier's animals, sold or "
      "still on the farm; revenues are their gross sale prices. The suppliers add up to the "
      "profit of the whole herd.");
  // Explains the growth columns, so it appears only when there are weighing files to fill them.
  if (growth != nullptr) {
    page.Note(kGrowthNote);
  }
  page.Add("</section>\n");
}

void AddByBreed(PageWriter& page, MemberView members, const HerdGrowth& growth) {
  page.Add("<section id=\"by-breed\">\n<h2>By breed</h2>\n");
  page.Add("<div class=\"table\" tabindex=\"0\"><table class=\"groups\">\n");
  std::vector<Column> headers;
  // The same order as the cells of each row below: the breed's own columns, then the growth
  // columns. Viewing both arrays as spans lets them differ in length.
  for (const auto& columns : {std::span<const GrowthColumn>(kBreedColumns),
                              std::span<const GrowthColumn>(kGrowthColumns)}) {
    for (const GrowthColumn& column : columns) {
      headers.push_back(column.header);
    }
  }
  page.HeaderRow(headers);
  page.Add("<tbody>\n");
  for (const GroupGrowth& breed : GrowthByGroup(members, growth, GrowthGroup::kBreed)) {
    page.Add("<tr>");
    for (const GrowthColumn& column : kBreedColumns) {
      column.cell(page, breed);
    }
    AddGrowthCells(page, breed);
    page.Add("</tr>\n");
  }
  page.Add("</tbody>\n</table></div>\n");
  page.Footnotes();
  page.Note(kGrowthNote);
  page.Add("</section>\n");
}

void AddBySaleYear(PageWriter& page, MemberView members, const HerdSummary& summary) {
  const GroupTable table{"by-sale-year", "By sale year", "Year", "Sold",
                         "Profit or loss of the animals sold in each year (€)"};
  AddSection(page, table);
  const std::vector<GroupFigures> groups = BySaleYear(members);
  // Without a sold animal there are no years to show, so a sentence takes the place of both chart
  // and table.
  if (groups.empty()) {
    page.Add("<p>No animal is sold yet.</p>\n");
  } else {
    // The empty braces stand for no growth, so this table keeps to its five columns even when the
    // page has weighing files.
    AddGroupTable(page, table, groups, {});
  }
  std::string note =
      "Each animal sold counts in the year of its sold date, " + TwoDigitYearRule() +
      ", as the accounting menu totals a sale year /yy; a sold date without a two-digit year "
      "(such as ##/##/##) counts as unknown. The years add up to the profit of the animals sold.";
  const int onFarm = summary.onFarm.members;
  if (onFarm > 0) {
    // The leading space separates this from the sentence before it. One animal gives "The 1 animal
    // still on the farm is not in this table.", two give "The 2 animals still on the farm are not
    // in this table."; with none the sentence is left out.
    note += " The " + WholeText(onFarm) +
            (onFarm == 1 ? " animal still on the farm is" : " animals still on the farm are") +
            " not in this table.";
  }
  page.Note(note);
  page.Add("</section>\n");
}

std::string GroupTableStyle() {
  // The breed table carries the class "groups" as well, so a change to the style of these columns
  // can reach it too.
  return ColumnStyle("groups", HeadersOf(kGroupColumns));
}
