#pragma once

#include <string>
#include <string_view>

#include "records/member_view.h"

// The herd report: one self-contained HTML page (inline style and inline SVG, no script and
// nothing fetched from elsewhere) with the herd in numbers, the profit by supplier and by sale
// year as tables and charts, and what each animal earned. `fileName` names the herd data file in
// the heading; every text from the file is escaped.
std::string ReportPage(std::string_view fileName, MemberView members);
