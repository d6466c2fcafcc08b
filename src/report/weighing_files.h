#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <vector>

#include "records/member_view.h"
#include "report/weighings.h"

// Reads the weighing files of a report for the herd's members: each a CSV file in every form
// import reads, or a workbook (.xlsx, .ods, told by their content) whose every sheet with a
// weighing heading row is read. The columns are found by their headings; a weighing belongs to
// the member its ID names, and is left out when it names none or falls outside the member's time
// on the farm. Says on `err` what each file's notices are, what was left out, and one line of
// what was read; none, once its findings and "no report was written" are said, when a cell
// cannot be read, the same animal has two weights on one day, or the files hold too much.
std::optional<HerdWeighings> ReadWeighingFiles(const std::vector<std::filesystem::path>& files,
                                               MemberView members, std::ostream& err);
