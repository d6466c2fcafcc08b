#include "report/report_page.h"

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "records/herd_dates.h"
#include "records/herd_totals.h"
#include "records/member_view.h"
#include "report/animal_table.h"
#include "report/group_tables.h"
#include "report/growth_figures.h"
#include "report/growth_section.h"
#include "report/herd_figures.h"
#include "report/page_style.h"
#include "report/page_text.h"
#include "report/page_writer.h"
#include "report/profit_chart.h"

// The page's outline: its head with the style sheet, its heading, the herd in numbers, and the
// sections of the groups and of each animal, each written by its own file.

namespace {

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

void AddHead(PageWriter& page, std::string_view fileName, bool weighed) {
  page.Add(kPageStart);
  page.Add(Element("title", {}, "Herd report: " + HtmlText(fileName)));
  page.Add("\n<style>\n");
  page.Add(kPageStyle);
  page.Add(GroupTableStyle());
  page.Add(AnimalTableStyle());
  if (weighed) {
    page.Add(GrowthStyle());
  }
  page.Add("</style>\n</head>\n<body>\n");
}

void AddHeading(PageWriter& page, std::string_view fileName, const HerdSummary& summary) {
  page.Add("<header>\n");
  page.Add(Element("h1", {}, "Herd report: " + HtmlText(fileName)));
  page.Add("\n");
  page.Add(Element("p", {{"class", "period"}}, PeriodText(summary)));
  page.Add("\n</header>\n");
}

// One count of the herd in numbers.
void AddCount(PageWriter& page, std::string_view name, int count) {
  page.Add(Element("div", {}, Element("dt", {}, name) + Element("dd", {}, WholeText(count))));
  page.Add("\n");
}

// One line of the sum of the herd's money: `sign` "−" for what is taken away, "=" for what the
// lines above come to, none for the first; a profit's figure looks as it is shown.
void AddSumLine(PageWriter& page, std::string_view sign, std::string_view name,
                const Figure& money) {
  const bool isTotal = sign == "=";
  const std::string shown = page.FigureText(money, 2);
  const std::string_view kind =
      isTotal && money.gap == Gap::kNone ? PageWriter::SignKind(shown) : "";
  std::string term = sign.empty() ? "" : Element("span", {{"class", "sign"}}, sign);
  term.append(name).append(" (€)");
  const std::string line = Element("dt", {}, term) +
                           (kind.empty() ? Element("dd", {}, shown)
                                         : Element("dd", {{"class", std::string(kind)}}, shown));
  page.Add(isTotal ? Element("div", {{"class", "total"}}, line) : Element("div", {}, line));
  page.Add("\n");
}

// The counts of the herd, then its money as a sum that adds up: the revenues, less the costs of
// the animals sold, are the profit of the animals sold (the sale years' total); less the costs of
// the animals still on the farm, the profit of the whole herd (the suppliers' total).
void AddSummary(PageWriter& page, const HerdSummary& summary) {
  page.Add(R"(<section id="summary">
<h2>The herd in numbers</h2>
<dl class="figures">
)");
  AddCount(page, "Animals", summary.members);
  AddCount(page, "Sold", summary.sold.members);
  AddCount(page, "Still on the farm", summary.onFarm.members);
  AddCount(page, "Sold flag set", summary.soldFlag);
  page.Add("</dl>\n<dl class=\"sum\">\n");
  AddSumLine(page, "", "Revenues", RevenuesFigure(summary.sums));
  AddSumLine(page, "−", "Costs of the animals sold",
             MoneyFigure(static_cast<double>(summary.sold.costs)));
  AddSumLine(page, "=", "Profit of the animals sold", ProfitFigure(summary.sold));
  AddSumLine(page, "−", "Costs of the animals still on the farm",
             MoneyFigure(static_cast<double>(summary.onFarm.costs)));
  AddSumLine(page, "=", "Profit of the whole herd", ProfitFigure(summary.sums));
  page.Add("</dl>\n");
  page.Footnotes();
  page.Note(
      "An animal is sold once anything of its sale is entered: a sold date, a weight out, a "
      "processing cost, a price or the sold flag; the others are still on the farm. Sold flag "
      "set counts the sold flag alone, which an animal sold may lack. Costs are purchase and "
      "processing costs; revenues are gross sale prices. The profit of the animals sold is what "
      "the sale years add up to; the profit of the whole herd, as the accounting menu totals "
      "every animal, sold or not, is what the suppliers add up to. A profit below zero is a "
      "loss.");
  page.Add("</section>\n");
}

}  // namespace

void WriteReportPage(std::ostream& out, std::string_view fileName, MemberView members,
                     const PageOptions& options) {
  PageWriter page(out, options.sign);
  const HerdSummary summary = SummarizeHerd(members);
  const bool weighed = options.weighings.given;
  AddHead(page, fileName, weighed);
  AddHeading(page, fileName, summary);
  if (members.empty()) {
    page.Add(Element("p", {{"class", "empty"}}, "The herd data file holds no animals."));
    page.Add("\n");
  } else {
    AddSummary(page, summary);
    const std::optional<HerdGrowth> growth =
        weighed ? std::optional(GrowthOf(members, options.weighings)) : std::nullopt;
    if (growth) {
      AddGrowth(page, members, options.weighings, *growth, options.targetKg);
    }
    page.Add(ChartPatterns());
    AddBySupplier(page, members, growth ? &*growth : nullptr);
    if (growth) {
      AddByBreed(page, members, *growth);
    }
    AddBySaleYear(page, members, summary);
    AddEachAnimal(page, members, growth ? &*growth : nullptr);
  }
  page.Add("</body>\n</html>\n");
  page.Flush();
}
