/*
 * Writes the growth section of the herd page: the animals falling behind or a sentence on why none
 * is named, the weight chart with its caption, a table with a row per animal, and a note of the
 * rules behind the figures. Both tables are driven by constant arrays that pair a column's header
 * with the function writing its cell, and the style sheet is built from the same arrays, so
 * headers, cells and styles keep one order. Members and their growth are matched by place alone,
 * so the growth must have been worked out from the same members in the same order. Everything is
 * written straight to the page, so the order of calls is the order of the section.
 */
#include "report/growth_section.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/farm_animal.h"
#include "records/herd_dates.h"
#include "records/member_view.h"
#include "records/record_fields.h"
#include "report/growth_chart.h"
#include "report/growth_figures.h"
#include "report/herd_figures.h"
#include "report/page_style.h"
#include "report/page_text.h"
#include "report/page_writer.h"
#include "report/table_columns.h"
#include "report/weighings.h"

namespace {

// What each row of the growth tables is written from.
struct GrowthRow {
  PageWriter& page;
  const FarmAnimal& member;
  const AnimalGrowth& growth;
  // Empty for the falling-behind list, which has no target column.
  std::optional<double> targetKg;
};

using GrowthCell = void (*)(const GrowthRow&);

// The cell writer is a plain function pointer, which lets the column arrays be compile-time
// constants; whatever a cell needs must therefore come through GrowthRow.
struct GrowthColumn {
  Column header;
  GrowthCell cell = nullptr;
};

void IdCell(const GrowthRow& row) {
  row.page.RowHeader(CellKind::kCode, row.member.getAnimalid());
}
// The count includes the weights in and out that WeighingsOf adds, so it can be higher than the
// number found in the weighing files.
void WeighingsCell(const GrowthRow& row) {
  row.page.WholeCell(row.growth.weighings);
}
void LastWeighedCell(const GrowthRow& row) {
  if (row.growth.last) {
    row.page.TextCell(CellKind::kCode,
                      FullDateText(std::chrono::year_month_day{row.growth.last->day}));
  } else {
    row.page.EmptyCell();
  }
}
void LastWeightCell(const GrowthRow& row) {
  if (row.growth.last) {
    row.page.FigureCell({.value = row.growth.last->kg}, 1);
  } else {
    row.page.EmptyCell();
  }
}
// DailyGainOf gives no gain both for too short a span and for no weighings at all, so both cases
// get the same gap here.
void GainCell(const GrowthRow& row) {
  row.page.FigureCell(row.growth.dailyGain ? Figure{.value = *row.growth.dailyGain}
                                           : Figure{.gap = Gap::kShortWeighingSpan},
                      2);
}

// An empty text means the day can't be told, and TargetCell turns it into an empty cell.
// TargetDayOf compares the last weight before it looks at the gain, so an animal on the farm
// already at the target reads "reached" even when its gain is unknown.
std::string TargetText(const TargetDay& target) {
  switch (target.reach) {
    case TargetReach::kReached: return "reached";
    case TargetReach::kOnDay: return FullDateText(std::chrono::year_month_day{target.day});
    case TargetReach::kAfterLastYear: return "after " + std::to_string(kLastYear);
    case TargetReach::kUnknown: break;
  }
  return {};
}

void TargetCell(const GrowthRow& row) {
  const std::string text = TargetText(TargetDayOf(row.growth, row.targetKg.value_or(0)));
  if (text.empty()) {
    row.page.EmptyCell();
  } else {
    row.page.TextCell(CellKind::kCode, text);
  }
}

// The columns of the growth table, in their order; the target's last, with a target alone.
constexpr std::array kGrowthColumns = {
    GrowthColumn{{CellKind::kCode, FieldOf(RecordField::kAnimalId).pageHeading}, IdCell},
    GrowthColumn{{CellKind::kFigure, "Weighings"}, WeighingsCell},
    GrowthColumn{{CellKind::kCode, "Last weighed"}, LastWeighedCell},
    GrowthColumn{{CellKind::kFigure, "Last weight", "kg"}, LastWeightCell},
    GrowthColumn{{CellKind::kFigure, "Average daily gain", "kg/day"}, GainCell},
};
// The heading is blank because it names the target weight, known only at run time. AddGrowthTable
// writes its own header for this column, whose kind must stay the same as this one.
constexpr GrowthColumn kTargetColumn{{CellKind::kCode, ""}, TargetCell};

// The columns of the list of the animals falling behind.
constexpr std::array kBehindColumns = {
    GrowthColumn{{CellKind::kCode, FieldOf(RecordField::kAnimalId).pageHeading}, IdCell},
    GrowthColumn{{CellKind::kFigure, "Average daily gain", "kg/day"}, GainCell},
    GrowthColumn{{CellKind::kCode, "Last weighed"}, LastWeighedCell},
    GrowthColumn{{CellKind::kFigure, "Last weight", "kg"}, LastWeightCell},
};

// The headers of a table's columns as a list, to which more may be added.
template <typename Columns>
std::vector<Column> HeaderList(const Columns& columns) {
  const auto headers = HeadersOf(columns);
  return {headers.begin(), headers.end()};
}

// A weight as the page shows it in words: without decimals that are zero.
std::string KgText(double kg, DecimalSign sign) {
  std::string plain = PlainFixedText(kg, 2).value_or("0");
  // "412.50" becomes "412.5", and "400.00" becomes "400." and then loses its point below. The
  // search for a point protects whole numbers: without it the fallback "0" would be trimmed to
  // nothing.
  while (plain.ends_with('0') && plain.find('.') != std::string::npos) {
    plain.pop_back();
  }
  if (plain.ends_with('.')) {
    plain.pop_back();
  }
  // The page's decimal sign comes last, since the trimming above looks for a plain point.
  return PageNumber(plain, sign);
}

// Two decimals, as in GainCell, so that a mean in a sentence can be compared with the gains in the
// tables.
std::string GainText(PageWriter& page, double gain) {
  return page.FigureText({.value = gain}, 2) + " kg/day";
}

// The kind becomes the table's class and must be the name GrowthStyle gives to ColumnStyle.
// EndTable closes what is opened here.
void StartTable(PageWriter& page, std::string_view kind, const std::vector<Column>& headers) {
  page.Add(R"(<div class="table" tabindex="0"><table class=")");
  page.Add(kind);
  page.Add("\">\n");
  page.HeaderRow(headers);
  page.Add("<tbody>\n");
}

void EndTable(PageWriter& page) {
  page.Add("</tbody>\n</table></div>\n");
  page.Footnotes();
}

// The line that says why no animal is named as falling behind.
std::string NoneBehindText(PageWriter& page, const HerdGrowth& growth) {
  switch (growth.rule) {
    // Also the rule's starting value, so an empty herd, or one with no known gain, ends here with
    // a count of 0.
    case BehindRule::kTooFewGains:
      return "No animal is named as falling behind: " + WholeText(growth.knownOnFarm) + " of " +
             "the animals on the farm " + (growth.knownOnFarm == 1 ? "has" : "have") +
             " a daily gain, and a mean to compare with needs " + WholeText(kFewestGainsToCompare) +
             ".";
    case BehindRule::kMeanNotAboveZero:
      return "No animal is named as falling behind: the mean daily gain of the animals on the "
             "farm, " +
             GainText(page, growth.onFarmMean.value_or(0)) +
             ", is not above 0, so none gains too little beside it.";
    case BehindRule::kApplied: break;
  }
  return "No animal is named as falling behind: none of the animals on the farm gains less than "
         "three quarters of their mean daily gain, " +
         GainText(page, growth.onFarmMean.value_or(0)) + ".";
}

// For gains of 1.0, 1.0 and 0.4 kg a day the mean is 0.8 and the limit 0.6, so only the third
// animal is listed. Rows follow the herd's order, not the size of the gain.
void AddFallingBehind(PageWriter& page, MemberView members, const HerdGrowth& growth) {
  if (growth.fallingBehind == 0) {
    page.Add(Element("p", {{"class", "none"}}, NoneBehindText(page, growth)));
    page.Add("\n");
    return;
  }
  page.Add("<h3>Falling behind</h3>\n");
  const int count = growth.fallingBehind;
  page.Add(
      Element("p", {},
              WholeText(count) + (count == 1 ? " animal" : " animals") + " on the farm " +
                  (count == 1 ? "gains" : "gain") +
                  " less than three quarters of the mean daily gain of the animals on the farm, " +
                  GainText(page, growth.onFarmMean.value_or(0)) + ":"));
  page.Add("\n");
  StartTable(page, "behind", HeaderList(kBehindColumns));
  for (std::size_t place = 0; place < members.size() && place < growth.animals.size(); ++place) {
    if (!growth.animals[place].fallingBehind) {
      continue;
    }
    const GrowthRow row{page, members[place], growth.animals[place], std::nullopt};
    page.Add("<tr>");
    for (const GrowthColumn& column : kBehindColumns) {
      column.cell(row);
    }
    page.Add("</tr>\n");
  }
  EndTable(page);
}

void AddGrowthFigure(PageWriter& page, MemberView members, const HerdWeighings& weighings,
                     const HerdGrowth& growth) {
  // AddGrowthChart draws nothing without weighings, which would leave a caption under an empty
  // figure. An empty herd passes this test too.
  if (std::ranges::none_of(growth.animals,
                           [](const AnimalGrowth& animal) { return animal.weighings > 0; })) {
    page.Add("<p>No animal has a weighing to draw.</p>\n");
    return;
  }
  page.Add("<figure>\n");
  AddGrowthChart(page, members, weighings, growth);
  std::string caption = "Weight of each animal over time (kg): ";
  caption.append(kGrowthChartKey);
  // The gain completes the key's last words, "the mean daily gain of the animals on the farm", so
  // the key must keep that ending. One known gain is enough for a mean here, though naming animals
  // needs kFewestGainsToCompare.
  if (growth.onFarmMean) {
    caption += ", " + GainText(page, *growth.onFarmMean);
  }
  page.Add(Element("figcaption", {}, caption + "."));
  page.Add("\n</figure>\n");
}

void AddGrowthTable(PageWriter& page, MemberView members, const HerdGrowth& growth,
                    std::optional<double> targetKg) {
  std::vector<Column> headers = HeaderList(kGrowthColumns);
  // Declared outside the condition because a Column only views its text: the string must live
  // until StartTable has written the headers.
  const std::string targetHeading =
      targetKg ? "Reaches " + KgText(*targetKg, page.Sign()) + " kg" : std::string();
  if (targetKg) {
    headers.push_back({CellKind::kCode, targetHeading});
  }
  StartTable(page, "growth", headers);
  for (std::size_t place = 0; place < members.size() && place < growth.animals.size(); ++place) {
    const GrowthRow row{page, members[place], growth.animals[place], targetKg};
    page.Add("<tr>");
    for (const GrowthColumn& column : kGrowthColumns) {
      column.cell(row);
    }
    // The same condition as for the header, so that each row has as many cells as there are
    // headings.
    if (targetKg) {
      kTargetColumn.cell(row);
    }
    page.Add("</tr>\n");
  }
  EndTable(page);
}

// The two constants are filled in, but "three quarters" is plain text here and in AddFallingBehind
// and NoneBehindText; it must change together with the factors in MarkFallingBehind.
std::string GrowthNote(std::optional<double> targetKg) {
  std::string note =
      "An animal's weighings are those of the weighing files, with the weight in on the bought "
      "date and the weight out on the sold date (a weighing of the files on one of those days "
      "takes its place). Its average daily gain is the least-squares slope of weight on day over "
      "all of them, when the first and the last lie " +
      std::to_string(kShortestGainSpan) +
      " days apart or more. An animal on the farm falls behind when its daily gain is below three "
      "quarters of the mean daily gain of the animals on the farm, once " +
      std::to_string(kFewestGainsToCompare) + " of them at least have one.";
  // From 380 kg at 0.75 kg a day, a target of 400 kg is 20 / 0.75 = 26.7 days away, so the table
  // shows the day 27 days after the last weighing.
  if (targetKg) {
    note +=
        " The day an animal on the farm reaches the target weight is its last weighing's day and "
        "the kilograms still to gain over its daily gain, rounded up to a whole day; none is "
        "given for a daily gain that is unknown, zero or less, nor for an animal sold.";
  }
  return note;
}

}  // namespace

void AddGrowth(PageWriter& page, MemberView members, const HerdWeighings& weighings,
               const HerdGrowth& growth, std::optional<double> targetKg) {
  // The style sheet's rule for the figure's width selects by this id.
  page.Add("<section id=\"growth\">\n<h2>Growth</h2>\n");
  AddFallingBehind(page, members, growth);
  AddGrowthFigure(page, members, weighings, growth);
  AddGrowthTable(page, members, growth, targetKg);
  page.Note(GrowthNote(targetKg));
  page.Add("</section>\n");
}

std::string GrowthStyle() {
  std::vector<Column> growth = HeaderList(kGrowthColumns);
  // Added whether or not the page has a target, as this function isn't told; the column comes
  // last, as in the table.
  growth.push_back(kTargetColumn.header);
  return ColumnStyle("growth", growth) + ColumnStyle("behind", HeadersOf(kBehindColumns)) +
         R"(h3 { font-size: 1.05rem; margin: 1rem 0 0.5rem; }
#growth figure { max-width: 32rem; }
svg.growth .date { text-anchor: middle; }
svg.growth polyline { fill: none; stroke: #4a6f8a; stroke-width: 1; stroke-opacity: 0.55; }
svg.growth polyline.behind { stroke: #a4161a; stroke-width: 2; stroke-dasharray: 5 3;
  stroke-opacity: 1; }
svg.chart .mean { stroke: #1a1a1a; stroke-width: 2; stroke-dasharray: 9 4; }
)";
}
