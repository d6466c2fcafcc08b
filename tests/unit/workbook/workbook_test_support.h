/*
 * Builds workbook packages in memory and flattens what the reader makes of them into strings, so
 * that a test can compare a whole result at once. MakeXlsx and MakeOds wrap the caller's XML
 * fragments in the fixed parts around them and pass the list of entries to MakeZip, which returns
 * the package's bytes. DumpWorkbook goes the other way, from bytes through Workbook::Open and
 * ReadSheet to a list of cells. Fragments go in as they are, without escaping, so a caller can
 * plant broken XML as easily as good.
 */
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "workbook/cell_reference.h"
#include "workbook/cell_value.h"
#include "workbook/workbook_problem.h"
#include "workbook/workbook_reader.h"
#include "workbook/zip_writer.h"

// Zips made in the test from (name, content) pairs, every entry deflated.
inline std::string MakeZip(const std::vector<std::pair<std::string, std::string>>& entries,
                           ZipCompression compression = ZipCompression::kDeflated) {
  ZipWriter zip;
  for (const auto& [name, content] : entries) {
    zip.Add(name, content, compression);
  }
  return zip.Finish();
}

// What reading a workbook gave: each cell of each sheet as "Sheet!A1 type text", or the error.
struct WorkbookDump {
  WorkbookError error;
  std::vector<std::string> sheets;
  std::vector<std::string> cells;
};

// A file that does not open gives only the error. A sheet that fails midway ends the loop but
// keeps the cells handed over before the failure, so a test has to look at `error` as well as
// `cells`.
inline WorkbookDump DumpWorkbook(std::string bytes) {
  WorkbookDump dump;
  const std::unique_ptr<Workbook> book = Workbook::Open(std::move(bytes), dump.error);
  if (!book) {
    return dump;
  }
  dump.sheets = book->SheetNames();
  for (std::size_t sheet = 0; sheet < dump.sheets.size() && !dump.error.Failed(); ++sheet) {
    dump.error = book->ReadSheet(sheet, [&dump, sheet](const SheetRow& row) {
      for (const SheetCell& cell : row.cells) {
        // The text is neither escaped nor trimmed: a value " lead" shows two spaces after its
        // type, the first being the separator.
        dump.cells.push_back(dump.sheets[sheet] + "!" + CellReference(row.number, cell.column) +
                             " " + std::string(CellTypeName(cell.value.type)) + " " +
                             cell.value.text);
      }
      return true;
    });
  }
  return dump;
}

// An .xlsx package around the given parts: the content types, relationships and workbook part
// that point to one sheet per entry of `sheets` (name, XML of its sheetData and after), and the
// shared strings and styles parts where given.
inline std::string MakeXlsx(const std::vector<std::pair<std::string, std::string>>& sheets,
                            const std::string& sharedStrings = "", const std::string& styles = "",
                            const std::string& workbookProperties = "") {
  const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  const std::string relationships =
      "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  std::string types =
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
      "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/></Types>";
  std::string workbook = "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + relationships + "\">" +
                         workbookProperties + "<sheets>";
  std::string links = "<Relationships xmlns=\"x\">";
  // These relationships and the workbook's own are separate parts with separate ids, so rId1 here
  // does not clash with rId1 of the first sheet.
  std::vector<std::pair<std::string, std::string>> entries = {
      {"[Content_Types].xml", types},
      {"_rels/.rels", "<Relationships xmlns=\"x\"><Relationship Id=\"rId1\" Type=\"" +
                          relationships +
                          "/officeDocument\" Target=\"xl/workbook.xml\"/>"
                          "</Relationships>"}};
  for (std::size_t index = 0; index < sheets.size(); ++index) {
    // Numbers count from 1: the entry at index 0 gets sheetId 1 and rId1, which points to
    // worksheets/sheet1.xml, relative to xl/. The sheet's name lands inside an attribute, so a
    // name with & or a double quote must come in already escaped.
    const std::string number = std::to_string(index + 1);
    workbook += "<sheet name=\"" + sheets[index].first + "\" sheetId=\"" + number +
                "\" r:id=\"rId" + number + "\"/>";
    links += "<Relationship Id=\"rId" + number + "\" Type=\"" + relationships +
             "/worksheet\" Target=\"worksheets/sheet" + number + ".xml\"/>";
    entries.emplace_back(
        "xl/worksheets/sheet" + number + ".xml",
        "<worksheet xmlns=\"" + main + "\">" + sheets[index].second + "</worksheet>");
  }
  if (!sharedStrings.empty()) {
    // The leading slash makes this target count from the package root, while the sheets' and
    // styles' targets count from xl/, so both forms get read.
    links += "<Relationship Id=\"rS\" Type=\"" + relationships +
             "/sharedStrings\" Target=\"/xl/sharedStrings.xml\"/>";
    entries.emplace_back("xl/sharedStrings.xml",
                         "<sst xmlns=\"" + main + "\">" + sharedStrings + "</sst>");
  }
  if (!styles.empty()) {
    links +=
        "<Relationship Id=\"rT\" Type=\"" + relationships + "/styles\" Target=\"styles.xml\"/>";
    entries.emplace_back("xl/styles.xml",
                         "<styleSheet xmlns=\"" + main + "\">" + styles + "</styleSheet>");
  }
  // Both strings grow in the steps above, so these two parts can only be added once every sheet
  // and optional part has its link.
  entries.emplace_back("xl/workbook.xml", workbook + "</sheets></workbook>");
  entries.emplace_back("xl/_rels/workbook.xml.rels", links + "</Relationships>");
  return MakeZip(entries);
}

// An .ods package with the given body of office:spreadsheet (its tables).
inline std::string MakeOds(const std::string& tables) {
  // The root binds the office, table, text and calcext prefixes; `tables` can use these without
  // declaring them.
  return MakeZip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                  {"content.xml",
                   "<office:document-content xmlns:office=\"o\" xmlns:table=\"t\" xmlns:text=\"x\" "
                   "xmlns:calcext=\"c\"><office:body><office:spreadsheet>" +
                       tables + "</office:spreadsheet></office:body></office:document-content>"}});
}
