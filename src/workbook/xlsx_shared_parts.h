#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/workbook_problem.h"
#include "workbook/zip_archive.h"

// The parts of an .xlsx workbook that its sheets refer to: the shared strings and the styles.

// Held in memory while sheets are read, so bounded: past these the workbook is refused.
inline constexpr std::size_t kMostSharedText = std::size_t{16} << 20U;
inline constexpr std::size_t kMostSharedStrings = std::size_t{1} << 20U;

// The shared strings, held as one text and the end of each string in it.
class SharedStrings {
 public:
  // False when the caps would be passed.
  bool Add(std::string_view text);
  [[nodiscard]] std::optional<std::string_view> At(std::size_t index) const;

 private:
  std::string text_;
  std::vector<std::uint32_t> ends_;
};

// Reads the shared strings part: each <si>'s text, rich-text runs joined, phonetic runs (<rPh>)
// left out, _xHHHH_ escapes decoded.
bool ReadSharedStrings(ZipArchive& zip, const ZipEntry& part, SharedStrings& strings,
                       WorkbookError& error);

// Reads the styles part: for each cell style (cellXfs, by index), whether its number format shows
// a date.
bool ReadDateStyles(ZipArchive& zip, const ZipEntry& part, std::vector<bool>& dateStyles,
                    WorkbookError& error);
