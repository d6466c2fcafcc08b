#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/workbook_problem.h"
#include "workbook/zip_archive.h"

// The Office Open XML package around an .xlsx workbook: its parts are found through
// relationships and [Content_Types].xml, never by their file names.

// A relationship of a part, its target resolved to a zip entry's name ("xl/worksheets/a.xml").
struct Relationship {
  std::string id;
  std::string type;
  std::string target;
};

// The relationships of `part` ("" for the package's own), from its .rels part; an empty list
// where it has none. External targets are left out.
bool ReadRelationships(ZipArchive& zip, std::string_view part, std::vector<Relationship>& found,
                       WorkbookError& error);

// The part a relationship's target names, seen from `part`: "../x.xml" from "xl/workbook.xml" is
// "x.xml", "/xl/a.xml" is "xl/a.xml".
std::string ResolveTarget(std::string_view part, std::string_view target);

// True when the relationship's type ends in "/" and `kind` ("officeDocument", "worksheet").
bool IsRelationshipOf(const Relationship& relationship, std::string_view kind);

// The workbook part of an Office Open XML package: the target of its officeDocument relationship,
// when [Content_Types].xml gives it a spreadsheet's content type. None otherwise, `error` saying
// kNotWorkbook (another kind of Office file, or no package at all) or why the parts failed.
std::optional<std::string> FindXlsxWorkbookPart(ZipArchive& zip, WorkbookError& error);
