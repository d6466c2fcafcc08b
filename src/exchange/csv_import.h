#pragma once

#include <string>
#include <string_view>

#include "command/list_rows.h"
#include "exchange/herd_import.h"

// Reads a whole herd list from the bytes of a CSV file and checks every cell with the rules of
// typed entry, taking the forms spreadsheets write where they have one meaning. `fileName` is
// the file as a message names it. Rows (records, which a quoted cell may make span lines) are read
// one at a time and only the findings shown are
// kept, so that a file takes little more memory than its text.
HerdImport ImportHerdCsv(std::string bytes, std::string_view fileName);
