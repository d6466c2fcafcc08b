#pragma once

#include <iosfwd>
#include <optional>
#include <string_view>

#include "records/member_view.h"
#include "report/page_text.h"
#include "report/weighings.h"

// What the page shows beside the herd data file: its numbers' decimal sign, the weighings read
// from weighing files (none: no growth section) and the weight each animal is to reach.
struct PageOptions {
  DecimalSign sign = DecimalSign::kPoint;
  HerdWeighings weighings;
  std::optional<double> targetKg;
};

// The herd report: one self-contained HTML page (inline style and inline SVG, no script and
// nothing fetched from elsewhere) with the herd in numbers, the profit by supplier and by sale
// year as tables and charts, and what each animal earned. `fileName` names the herd data file in
// the heading; every text from the file is escaped, and cut where it is longer than its place
// can show. The page is written to `out` as it is built, never held whole, so that it costs
// little memory beside the records; the caller checks the stream.
void WriteReportPage(std::ostream& out, std::string_view fileName, MemberView members,
                     const PageOptions& options);
