/*
 * Loads the two tables that cells point into by index. ReadSharedStrings gathers the text of an
 * <si> and hands it to SharedStrings::Add, which appends it to one long buffer; ReadDateStyles
 * turns the number formats into one flag per cell style. Position is the key in both, so an entry
 * is stored even when it is empty or names no format.
 */
#include "workbook/xlsx_shared_parts.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/number_formats.h"
#include "workbook/workbook_problem.h"
#include "workbook/xlsx_escapes.h"
#include "workbook/xml_part.h"
#include "workbook/xml_reader.h"
#include "workbook/zip_archive.h"

namespace {

constexpr std::size_t kMostStyles = std::size_t{1} << 20U;
constexpr std::uint64_t kLargestFormatId = 0xFFFF;

}  // namespace

bool SharedStrings::Add(std::string_view text) {
  // text_ is never longer than kMostSharedText, so the subtraction cannot wrap, and the offsets
  // below fit 32 bits.
  if (ends_.size() >= kMostSharedStrings || text.size() > kMostSharedText - text_.size()) {
    return false;
  }
  text_ += text;
  ends_.push_back(static_cast<std::uint32_t>(text_.size()));
  return true;
}

std::optional<std::string_view> SharedStrings::At(std::size_t index) const {
  if (index >= ends_.size()) {
    return std::nullopt;
  }
  // "ab", "" and "c" are held as "abc" with ends 2, 2, 3: index 1 runs from 2 to 2, index 2 from 2
  // to 3. The view points into text_, so a later Add may leave it dangling.
  const std::size_t start = index == 0 ? 0 : ends_[index - 1];
  return std::string_view(text_).substr(start, ends_[index] - start);
}

bool ReadSharedStrings(ZipArchive& zip, const ZipEntry& part, SharedStrings& strings,
                       WorkbookError& error) {
  XmlPart xml(zip, part);
  std::string text;
  bool inText = false;
  for (XmlEvent event = xml.Next(); event != XmlEvent::kDone; event = xml.Next()) {
    XmlReader& reader = xml.Reader();
    if (event == XmlEvent::kFailed) {
      error = xml.Error();
      return false;
    }
    const std::string_view name = reader.LocalName();
    if (event == XmlEvent::kStart && name == "rPh") {
      if (!reader.SkipElement()) {
        error = xml.Error();
        return false;
      }
    } else if (event == XmlEvent::kStart && name == "si") {
      // Cleared at <si> and not at <t>, which is what joins the runs.
      text.clear();
    } else if (event == XmlEvent::kStart && name == "t") {
      inText = true;
    } else if (event == XmlEvent::kText && inText) {
      text += reader.Text();
      // Checked while the text grows, before Add could refuse it at </si>, so one huge string
      // cannot fill the memory.
      if (text.size() > kMostSharedText) {
        error = {WorkbookProblem::kTooManyStrings, part.name + ": a text of more than 16 MiB"};
        return false;
      }
    } else if (event == XmlEvent::kEnd && name == "t") {
      inText = false;
    }
    if (event == XmlEvent::kEnd && name == "si" && !strings.Add(DecodeXlsxEscapes(text))) {
      error = {WorkbookProblem::kTooManyStrings,
               part.name + ": more than 16 MiB or a million shared strings"};
      return false;
    }
  }
  return true;
}

bool ReadDateStyles(ZipArchive& zip, const ZipEntry& part, std::vector<bool>& dateStyles,
                    WorkbookError& error) {
  XmlPart xml(zip, part);
  std::set<std::uint64_t> customDates;
  bool inCellStyles = false;
  for (XmlEvent event = xml.Next(); event != XmlEvent::kDone; event = xml.Next()) {
    const XmlReader& reader = xml.Reader();
    if (event == XmlEvent::kFailed) {
      error = xml.Error();
      return false;
    }
    const std::string_view name = reader.LocalName();
    if (name == "cellXfs") {
      // <xf> also stands in cellStyleXfs, whose entries must not shift the indexes.
      inCellStyles = event == XmlEvent::kStart;
    }
    if (event != XmlEvent::kStart) {
      continue;
    }
    const std::optional<std::uint64_t> id = WholeAttribute(reader, "numFmtId", kLargestFormatId);
    if (name == "numFmt" && id && IsDateFormatCode(reader.Attribute("formatCode").value_or(""))) {
      // Works because numFmts stands before cellXfs in the styles part.
      customDates.insert(*id);
    } else if (name == "xf" && inCellStyles) {
      if (dateStyles.size() >= kMostStyles) {
        error = {WorkbookProblem::kDamagedWorkbook, part.name + ": more than a million styles"};
        return false;
      }
      dateStyles.push_back(id && (IsBuiltInDateFormat(static_cast<std::uint32_t>(*id)) ||
                                  customDates.contains(*id)));
    }
  }
  return true;
}
