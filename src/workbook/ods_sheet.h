#pragma once

#include <cstdint>

#include "workbook/workbook_problem.h"
#include "workbook/workbook_reader.h"
#include "workbook/xml_part.h"

// LibreOffice's limits, and how many cells of data repeats may make in one sheet: a value past
// them, or more repeated values, is refused (empty rows and cells repeated cost nothing, so a
// sheet's trailing empty rows and columns just end it).
inline constexpr std::uint64_t kOdsRows = 1048576;
inline constexpr std::uint64_t kOdsColumns = 16384;
inline constexpr std::uint64_t kMostRepeatedCells = 1000000;

// Streams the rows of the .ods sheet whose <table:table> element `xml` has just started, to its
// end: typed values, repeats expanded where a value stands, covered (merged) cells left empty.
WorkbookError ReadOdsTable(XmlPart& xml, const RowHandler& onRow);
