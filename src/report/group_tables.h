#pragma once

#include <string>

#include "records/member_view.h"
#include "report/herd_figures.h"
#include "report/page_writer.h"

// The page's sections by supplier and by sale year: each a chart of the profit of its groups and
// a table of what each group cost and earned, with the notes below them.
void AddBySupplier(PageWriter& page, MemberView members);
void AddBySaleYear(PageWriter& page, MemberView members, const HerdSummary& summary);

// The style of the group tables' columns (ColumnStyle), for the page's style sheet.
std::string GroupTableStyle();
