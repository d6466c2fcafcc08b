#pragma once

#include <string>

#include "records/member_view.h"
#include "report/page_writer.h"

// The page's section of each animal: a table of what each one was bought and sold for and what it
// earned, with the notes below it.
void AddEachAnimal(PageWriter& page, MemberView members);

// The style of the animal table's columns (ColumnStyle), for the page's style sheet.
std::string AnimalTableStyle();
