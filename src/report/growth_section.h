#pragma once

#include <optional>
#include <string>

#include "records/member_view.h"
#include "report/growth_figures.h"
#include "report/page_writer.h"
#include "report/weighings.h"

// The page's growth section, with weighing files alone: the animals falling behind first (or one
// line saying why none are named), the chart of weight over time, and a table of each animal's
// weighings, last weighing, daily gain and, with a target weight, the day it reaches it.
void AddGrowth(PageWriter& page, MemberView members, const HerdWeighings& weighings,
               const HerdGrowth& growth, std::optional<double> targetKg);

// The style of the growth section's tables and chart, for the page's style sheet.
std::string GrowthStyle();
