#pragma once

#include <vector>

#include "command/csv_text.h"
#include "command/import_findings.h"
#include "records/farm_animal.h"

// What a CSV file or a workbook's sheet holds as herd records. The records count only when nothing
// was refused.
struct HerdImport {
  std::vector<FarmAnimal> records;
  FindingList refusals;
  NoticeList notices;
  TextEncoding encoding = TextEncoding::kUtf8;  // as the file was read
  FilePlaces places;  // how messages name the places of the file: a workbook's, on the sheet read
};
