#pragma once

#include <string>

#include "records/member_view.h"
#include "report/growth_figures.h"
#include "report/herd_figures.h"
#include "report/page_writer.h"

// The page's sections by supplier and by sale year: each a chart of the profit of its groups and
// a table of what each group cost and earned, with the notes below them. With `growth` (the page
// has weighing files), the supplier table shows each supplier's mean daily gain and how many of
// its animals fall behind.
void AddBySupplier(PageWriter& page, MemberView members, const HerdGrowth* growth);
void AddBySaleYear(PageWriter& page, MemberView members, const HerdSummary& summary);

// The page's section by breed, with weighing files alone: each breed's mean daily gain and how
// many of its animals fall behind.
void AddByBreed(PageWriter& page, MemberView members, const HerdGrowth& growth);

// The style of the group tables' columns (ColumnStyle), for the page's style sheet.
std::string GroupTableStyle();
