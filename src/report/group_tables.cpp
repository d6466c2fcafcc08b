#include "report/group_tables.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/herd_totals.h"
#include "records/member_view.h"
#include "records/record_fields.h"
#include "report/herd_figures.h"
#include "report/page_style.h"
#include "report/page_text.h"
#include "report/page_writer.h"
#include "report/profit_chart.h"
#include "report/table_columns.h"

namespace {

// What each row of the table by supplier or by sale year is written from.
using GroupCell = void (*)(PageWriter&, const GroupFigures&);

struct GroupColumn {
  Column header;
  GroupCell cell = nullptr;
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
  if (group.onFarm.members == 0) {
    return {};
  }
  return FullProfit(group.sold) >= 0.0 ? kLossOfAnimalsOnFarm : kLossWithAnimalsOnFarm;
}

void GroupProfitCell(PageWriter& page, const GroupFigures& group) {
  page.FigureCell(ProfitFigure(group.sums), 2, true, LossNote(group));
}

// The columns of the tables by supplier and by sale year, in their order. The first two take
// their names from the table (GroupTable).
constexpr std::array kGroupColumns = {
    GroupColumn{{CellKind::kName, "", {}}, GroupLabelCell},
    GroupColumn{{CellKind::kFigure, "", {}}, GroupCountCell},
    GroupColumn{{CellKind::kFigure, "Costs", "€"}, GroupCostsCell},
    GroupColumn{{CellKind::kFigure, "Revenues", "€"}, GroupRevenuesCell},
    GroupColumn{{CellKind::kFigure, "Profit", "€"}, GroupProfitCell},
};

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
    const Figure profit = ProfitFigure(group.sums);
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
  std::array headers = HeadersOf(kGroupColumns);
  headers[0].name = table.labelColumn;
  headers[1].name = table.countColumn;
  page.HeaderRow(headers);
  page.Add("<tbody>\n");
  for (const GroupFigures& group : groups) {
    page.Add("<tr>");
    for (const GroupColumn& column : kGroupColumns) {
      column.cell(page, group);
    }
    page.Add("</tr>\n");
  }
  page.Add("</tbody>\n</table></div>\n</div>\n");
  page.Footnotes();
}

void AddSection(PageWriter& page, const GroupTable& table) {
  page.Add(StartTag("section", {{"id", std::string(table.id)}}));
  page.Add("\n");
  page.Add(Element("h2", {}, table.heading));
  page.Add("\n");
}

}  // namespace

void AddBySupplier(PageWriter& page, MemberView members) {
  const GroupTable table{"by-supplier", "By supplier", FieldOf(RecordField::kSupplier).pageHeading,
                         "Animals", "Profit or loss of each supplier's animals (€)"};
  AddSection(page, table);
  AddGroupTable(page, table, BySupplier(members));
  page.Note(
      "Costs are the purchase and processing costs of all of a supplier's animals, sold or "
      "still on the farm; revenues are their gross sale prices. The suppliers add up to the "
      "profit of the whole herd.");
  page.Add("</section>\n");
}

void AddBySaleYear(PageWriter& page, MemberView members, const HerdSummary& summary) {
  const GroupTable table{"by-sale-year", "By sale year", "Year", "Sold",
                         "Profit or loss of the animals sold in each year (€)"};
  AddSection(page, table);
  const std::vector<GroupFigures> groups = BySaleYear(members);
  if (groups.empty()) {
    page.Add("<p>No animal is sold yet.</p>\n");
  } else {
    AddGroupTable(page, table, groups);
  }
  std::string note =
      "Each animal sold counts in the year of its sold date, " + TwoDigitYearRule() +
      ", as the accounting menu totals a sale year /yy; a sold date without a two-digit year "
      "(such as ##/##/##) counts as unknown. The years add up to the profit of the animals sold.";
  const int onFarm = summary.onFarm.members;
  if (onFarm > 0) {
    note += " The " + WholeText(onFarm) +
            (onFarm == 1 ? " animal still on the farm is" : " animals still on the farm are") +
            " not in this table.";
  }
  page.Note(note);
  page.Add("</section>\n");
}

std::string GroupTableStyle() {
  return ColumnStyle("groups", HeadersOf(kGroupColumns));
}
