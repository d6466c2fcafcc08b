#pragma once

#include "records/member_view.h"
#include "report/growth_figures.h"
#include "report/page_writer.h"
#include "report/weighings.h"

// The growth section's chart: an inline SVG of weight over time, one thin line per animal through
// its weighings (those falling behind drawn red and dashed, over the others), and a straight
// dashed line that rises at the mean daily gain of the animals on the farm, through the middle of
// their weighings and over their days. It keeps its size whatever the herd: a line leaves out a
// point that would fall on the pixel of the one before, so no line holds more points than the chart
// has pixels across. It is written to the page as it is drawn, never held whole.
void AddGrowthChart(PageWriter& page, MemberView members, const HerdWeighings& weighings,
                    const HerdGrowth& growth);

// What the chart's lines mean, for its caption.
inline constexpr std::string_view kGrowthChartKey =
    "one thin line per animal, those falling behind red and dashed; the straight dashed black "
    "line rises at the mean daily gain of the animals on the farm";
