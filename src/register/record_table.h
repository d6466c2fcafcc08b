#pragma once

#include <iosfwd>
#include <string>

class FarmAnimal;

// The one table layout of the program, used on the console and in the printed report.
// Values are written at their natural length between fixed runs of spaces; nothing is padded.
enum class InWeightHeading { kTwoSpaces, kOneSpace };

void WriteTableHeader(std::ostream& out, InWeightHeading heading);
void WriteTableRow(std::ostream& out, const FarmAnimal& record);
// The same row added to `text`.
void AppendTableRow(std::string& text, const FarmAnimal& record);
