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

void AddHead(PageWriter& page, std::string_view fileName) {
  page.Add(kPageStart);
  page.Add(Element("title", {}, "Herd report: " + HtmlText(fileName)));
  page.Add("\n<style>\n");
  page.Add(kPageStyle);
  page.Add(GroupTableStyle());
  page.Add(AnimalTableStyle());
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
  page.Note(
      "An animal has sale details once anything of its sale is entered: a sold date, a weight "
      "out, a processing cost, a price or the sold flag; the others are still on the farm. "
      "Sold (flag set) counts the sold flag alone, which an animal with sale details may "
      "lack. A profit below zero is a loss.");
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
