#pragma once

#include <string>

#include "records/member_view.h"
#include "report/growth_figures.h"
#include "report/page_writer.h"

// The page's section of each animal: a table of what each one was bought and sold for and what it
// earned, with the notes below it. With `growth` (the page has weighing files), the daily gain is
// that of each animal's weighings, for the animals still on the farm too.
void AddEachAnimal(PageWriter& page, MemberView members, const HerdGrowth* growth);

// The style of the animal table's columns (ColumnStyle), for the page's style sheet.
std::string AnimalTableStyle();
