#include "report/growth_chart.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "records/farm_animal.h"
#include "records/herd_dates.h"
#include "records/member_view.h"
#include "report/chart_axis.h"
#include "report/growth_figures.h"
#include "report/page_text.h"
#include "report/page_writer.h"
#include "report/text_width.h"
#include "report/weighings.h"

namespace {

// The chart's geometry, in CSS pixels.
constexpr double kWidth = 480;
constexpr double kHeight = 280;
constexpr double kFontSize = 11;  // of every text, as the style sheet sets it
constexpr double kGap = 8;
constexpr double kTop = 12;
constexpr double kDateRow = 28;  // under the plot, for the dates
constexpr int kMostWeightSteps = 5;
constexpr std::size_t kLongestTickLabel = 12;
constexpr std::ptrdiff_t kMostDateTicks = 6;
constexpr std::size_t kLongestId = 16;  // as a table cell shows an ID

double TextPixels(std::string_view shownText) {
  return WidthInEms(shownText) * kFontSize;
}

// The days a set of weighings covers, and their middle.
struct WeighedDays {
  std::chrono::sys_days first{};
  std::chrono::sys_days last{};
  double days = 0;  // the sum of their days since the epoch, exact in a double
  double kg = 0;
  double count = 0;

  // Adds weighings in day order, at least one.
  void Add(std::span<const Weighing> weighings) {
    first = count == 0 ? weighings.front().day : std::min(first, weighings.front().day);
    last = count == 0 ? weighings.back().day : std::max(last, weighings.back().day);
    for (const Weighing& weighing : weighings) {
      days += static_cast<double>(weighing.day.time_since_epoch().count());
      kg += weighing.kg;
      ++count;
    }
  }
  // Days from `from` to the middle of the weighings.
  [[nodiscard]] double MiddleDay(std::chrono::sys_days from) const {
    return (days / count) - static_cast<double>(from.time_since_epoch().count());
  }
};

// What the chart covers: every weighing drawn, the heaviest of them, and the weighings of the
// animals whose gains make the mean on the farm.
struct Extent {
  WeighedDays drawn;
  WeighedDays mean;
  double heaviest = 0;
};

std::span<const Weighing> FilesWeighings(const HerdWeighings& weighings, std::size_t place) {
  return place < weighings.byMember.size() ? std::span(weighings.byMember[place])
                                           : std::span<const Weighing>();
}

Extent ExtentOf(MemberView members, const HerdWeighings& weighings, const HerdGrowth& growth) {
  Extent extent;
  for (std::size_t place = 0; place < members.size() && place < growth.animals.size(); ++place) {
    const std::vector<Weighing> all = WeighingsOf(members[place], FilesWeighings(weighings, place));
    if (all.empty()) {
      continue;
    }
    extent.drawn.Add(all);
    const AnimalGrowth& animal = growth.animals[place];
    if (animal.onFarm && animal.dailyGain) {
      extent.mean.Add(all);
    }
    for (const Weighing& weighing : all) {
      extent.heaviest = std::max(extent.heaviest, weighing.kg);
    }
  }
  if (extent.drawn.last <= extent.drawn.first) {
    extent.drawn.last = extent.drawn.first + std::chrono::days{1};  // a day's width, at least
  }
  return extent;
}

// A tick of the time axis: the first of a month, labelled by its year or "mm/yyyy".
struct DateTick {
  std::chrono::sys_days day;
  std::string label;
};

// Months counted from year 0, so that every few months is a multiple of their number.
std::ptrdiff_t MonthIndex(const std::chrono::year_month_day& day) {
  return (std::ptrdiff_t{static_cast<int>(day.year())} * 12) +
         static_cast<std::ptrdiff_t>(static_cast<unsigned>(day.month())) - 1;
}

std::ptrdiff_t FloorDiv(std::ptrdiff_t a, std::ptrdiff_t b) {
  return (a / b) - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

// The firsts of the months from `first` to `last`, every 1, 2, 3, 6 months or 1, 2, 5, 10... years,
// the fewest months apart that keep them to a few; the first day alone when no month starts
// between them.
std::vector<DateTick> DateTicks(std::chrono::sys_days first, std::chrono::sys_days last) {
  const std::chrono::year_month_day from{first};
  const std::ptrdiff_t low = MonthIndex(from) + (from.day() == std::chrono::day{1} ? 0 : 1);
  const std::ptrdiff_t high = MonthIndex(std::chrono::year_month_day{last});
  std::ptrdiff_t step = 1;
  for (std::ptrdiff_t years = 1;; years *= 10) {
    bool fits = false;
    for (const std::ptrdiff_t months : {std::ptrdiff_t{1}, std::ptrdiff_t{2}, std::ptrdiff_t{3},
                                        std::ptrdiff_t{6}, years * 12, years * 24, years * 60}) {
      step = months;
      if (FloorDiv(high, step) - FloorDiv(low + step - 1, step) + 1 <= kMostDateTicks) {
        fits = true;
        break;
      }
    }
    if (fits) {
      break;
    }
  }
  std::vector<DateTick> ticks;
  for (std::ptrdiff_t month = FloorDiv(low + step - 1, step) * step; month <= high; month += step) {
    const std::chrono::year year{static_cast<int>(FloorDiv(month, 12))};
    const auto monthOfYear = static_cast<unsigned>(month - (FloorDiv(month, 12) * 12) + 1);
    const std::chrono::sys_days day{year / std::chrono::month{monthOfYear} / 1};
    // "mm/yyyy" of "dd/mm/yyyy", or the year alone.
    const std::string date = FullDateText(std::chrono::year_month_day{day});
    ticks.push_back({day, step < 12 ? date.substr(3) : date.substr(6)});
  }
  if (ticks.empty()) {
    ticks.push_back({first, FullDateText(from)});
  }
  return ticks;
}

// Where days and weights stand on the chart.
class Plot {
 public:
  Plot(const WeighedDays& drawn, const Axis& axis, double left)
      : first_(drawn.first),
        left_(left),
        perDay_((kWidth - kGap - left) / static_cast<double>((drawn.last - drawn.first).count())),
        low_(axis.Low()),
        perKg_((kHeight - kDateRow - kTop) / (axis.High() - axis.Low())) {}

  [[nodiscard]] double X(double daysFromFirst) const { return left_ + (daysFromFirst * perDay_); }
  [[nodiscard]] double X(std::chrono::sys_days day) const {
    return X(static_cast<double>((day - first_).count()));
  }
  [[nodiscard]] double Y(double kg) const { return Bottom() - ((kg - low_) * perKg_); }
  [[nodiscard]] double Left() const { return left_; }
  [[nodiscard]] static double Right() { return kWidth - kGap; }
  [[nodiscard]] static double Bottom() { return kHeight - kDateRow; }

 private:
  std::chrono::sys_days first_;
  double left_;
  double perDay_;
  double low_;
  double perKg_;
};

void AddAxes(PageWriter& page, const Axis& axis, const std::vector<DateTick>& dates,
             const Plot& plot) {
  for (const Tick& tick : axis.ticks) {
    const double y = plot.Y(tick.amount);
    page.Add(
        SvgLine(tick.amount == 0 ? "grid zero" : "grid", plot.Left() - 4, y, Plot::Right(), y));
    page.Add(SvgText("tick", plot.Left() - kGap, y + 4, tick.label));
  }
  for (const DateTick& date : dates) {
    const double x = plot.X(date.day);
    page.Add(SvgLine("grid", x, kTop, x, Plot::Bottom() + 4));
    // Centred under its line, but never out of the chart's box.
    const double half = TextPixels(date.label) / 2;
    const double labelX = std::clamp(x, half + 1, kWidth - half - 1);
    page.Add(SvgText("tick date", labelX, Plot::Bottom() + 18, date.label));
  }
}

// A coordinate to the pixel: the points of the animals' lines, of which there may be many.
std::string PixelText(double value) {
  return std::to_string(std::lround(value));
}

// One animal's line through its weighings, a point on the pixel of the one before left out.
void AddAnimalLine(PageWriter& page, const FarmAnimal& member, std::span<const Weighing> all,
                   bool behind, const Plot& plot) {
  page.Add(behind ? R"(<polyline class="behind" points=")" : R"(<polyline points=")");
  std::string last;
  for (const Weighing& weighing : all) {
    std::string point = PixelText(plot.X(weighing.day)) + "," + PixelText(plot.Y(weighing.kg));
    if (point != last) {
      page.Add(last.empty() ? "" : " ");
      page.Add(point);
      last = std::move(point);
    }
  }
  page.Add("\"><title>");
  page.Add(ShortHtmlText(member.getAnimalid(), kLongestId));
  page.Add("</title></polyline>\n");
}

void AddAnimalLines(PageWriter& page, MemberView members, const HerdWeighings& weighings,
                    const HerdGrowth& growth, const Plot& plot) {
  // The animals falling behind last, so that their lines lie over the others.
  for (const bool behind : {false, true}) {
    for (std::size_t place = 0; place < members.size() && place < growth.animals.size(); ++place) {
      if (growth.animals[place].fallingBehind != behind) {
        continue;
      }
      const std::vector<Weighing> all =
          WeighingsOf(members[place], FilesWeighings(weighings, place));
      if (!all.empty()) {
        AddAnimalLine(page, members[place], all, behind, plot);
      }
    }
  }
}

// The mean gain's line, through the middle of the weighings that make it and over their days, cut
// to the plot.
void AddMeanLine(PageWriter& page, const Extent& extent, const Axis& axis, double gain,
                 const Plot& plot) {
  const WeighedDays& mean = extent.mean;
  const std::chrono::sys_days first = extent.drawn.first;
  double from = static_cast<double>((mean.first - first).count());
  double to = static_cast<double>((mean.last - first).count());
  const double middleDay = mean.MiddleDay(first);
  const double middleKg = mean.kg / mean.count;
  const auto kgAt = [&](double day) { return middleKg + (gain * (day - middleDay)); };
  if (gain != 0) {
    const double atLow = middleDay + ((axis.Low() - middleKg) / gain);
    const double atHigh = middleDay + ((axis.High() - middleKg) / gain);
    from = std::max(from, std::min(atLow, atHigh));
    to = std::min(to, std::max(atLow, atHigh));
  }
  if (from >= to || !std::isfinite(from) || !std::isfinite(to)) {
    return;
  }
  page.Add(SvgLine("mean", plot.X(from), plot.Y(kgAt(from)), plot.X(to), plot.Y(kgAt(to))));
}

}  // namespace

void AddGrowthChart(PageWriter& page, MemberView members, const HerdWeighings& weighings,
                    const HerdGrowth& growth) {
  const Extent extent = ExtentOf(members, weighings, growth);
  if (extent.drawn.count == 0) {
    return;
  }
  const Axis axis = AxisFor(0, extent.heaviest, kMostWeightSteps, kLongestTickLabel, page.Sign());
  double widestTick = 0;
  for (const Tick& tick : axis.ticks) {
    widestTick = std::max(widestTick, TextPixels(tick.label));
  }
  const Plot plot(extent.drawn, axis, kGap + widestTick + kGap);
  page.Add(
      SvgStart("growth-chart", "Weight of each animal over time (kg)", "growth", kWidth, kHeight));
  AddAxes(page, axis, DateTicks(extent.drawn.first, extent.drawn.last), plot);
  AddAnimalLines(page, members, weighings, growth, plot);
  if (growth.onFarmMean && extent.mean.count > 0) {
    AddMeanLine(page, extent, axis, *growth.onFarmMean, plot);
  }
  page.Add("</svg>\n");
}
