#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "records/member_view.h"

class FarmAnimal;

// The one table layout of the program, used on the console and in the printed report.
// Values are written at their natural length between fixed runs of spaces; nothing is padded.
enum class InWeightHeading { kTwoSpaces, kOneSpace };

// The column header, ending in a blank line.
std::string_view TableHeader(InWeightHeading heading);
void WriteTableHeader(std::ostream& out, InWeightHeading heading);
void WriteTableRow(std::ostream& out, const FarmAnimal& record);

// The printed report: the header with "InWeight(kgs)  ", then a row per member.
std::string ReportText(MemberView members);
