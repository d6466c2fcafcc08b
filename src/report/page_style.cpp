/*
 * Holds the fixed style sheet of the report page and builds the extra rules that depend on a
 * table's columns. The fixed sheet sets every table cell on the right and keeps it on one line, as
 * suits figures. ColumnStyle then makes exceptions for the other columns: it sorts their places
 * into lists, and Selector turns each list into the selector of one rule. Columns are told apart
 * by place alone, so the column list must be in the order of the cells in the rows.
 */
#include "report/page_style.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "report/table_columns.h"

namespace {

// ".TABLE ROWS > :nth-child(N)" for each place N (from 0) of the columns, as one selector.
std::string Selector(std::string_view table, std::string_view rows,
                     const std::vector<std::size_t>& places) {
  std::string selector;
  // Places 0 and 2 of the table "animals" with rows "tr" give ".animals tr > :nth-child(1),
  // .animals tr > :nth-child(3)". The table's class is repeated after each comma because a comma
  // starts a whole new selector; without it the rule would reach other tables. One is added since
  // CSS counts children from 1.
  for (const std::size_t place : places) {
    selector.append(selector.empty() ? "." : ", .")
        .append(table)
        .append(" ")
        .append(rows)
        .append(" > :nth-child(")
        .append(std::to_string(place + 1))
        .append(")");
  }
  // Empty when there are no places, so a caller must test the list first: a rule needs a selector.
  return selector;
}

}  // namespace

// The raw string ends at the first closing parenthesis followed by a double quote, so the style
// must not hold that pair. The media blocks come last because, between selectors of equal weight,
// the later rule wins. The first column needs solid colours since other cells scroll beneath it:
// its #f2f2f2 is what black at 0.05 over white gives, 255 x 0.95 = 242, so the stripes match. The
// z-index values stack the first column (1) under the header row (2) and the corner cell (3) over
// both. Printing lifts the height limit and the scrolling, which would cut rows off.
const std::string_view kPageStyle = R"(@page { size: A4; margin: 12mm; }
* { box-sizing: border-box; }
body { margin: 0 auto; max-width: 80rem; padding: 1rem; color: #1a1a1a; background: #ffffff;
  font-family: system-ui, "Segoe UI", Roboto, "Helvetica Neue", Arial, sans-serif; line-height: 1.4; }
h1 { font-size: 1.6rem; margin: 0 0 0.25rem; overflow-wrap: anywhere; }
h2 { font-size: 1.25rem; margin: 2rem 0 0.75rem; padding-bottom: 0.2rem;
  border-bottom: 2px solid #1a1a1a; break-after: avoid; }
p { margin: 0.25rem 0; }
.period, .note, figcaption { color: #444444; }
.note, figcaption { font-size: 0.85rem; }
.figures { display: grid; grid-template-columns: repeat(auto-fill, minmax(9.5rem, 1fr));
  gap: 0.5rem; margin: 0; }
.figures div { border: 1px solid #8c8c8c; border-radius: 4px; padding: 0.5rem 0.75rem; }
.figures dt { font-size: 0.85rem; color: #444444; }
.figures dd { margin: 0; font-size: 1.3rem; font-weight: 600; font-variant-numeric: tabular-nums;
  overflow-wrap: anywhere; }
/* The sum of the herd's money, one line a term: its sign hangs left of its name, its figure on
   the right; each result under a rule. */
.sum { margin: 1rem 0 0.5rem; max-width: 34rem; font-variant-numeric: tabular-nums; }
.sum div { display: flex; justify-content: space-between; align-items: baseline; gap: 1rem;
  padding: 0.15rem 0; }
.sum dt { padding-left: 1.2em; }
.sum .sign { display: inline-block; width: 1.2em; margin-left: -1.2em; }
.sum dd { flex: none; max-width: 65%; margin: 0; text-align: right; font-weight: 600;
  overflow-wrap: anywhere; }
.sum .total { border-top: 1px solid #1a1a1a; font-weight: 700; }
.sum .total dd { font-weight: 700; }
/* A table wider than its box scrolls sideways in it; a dark edge and a shadow on the box's right
   side show that more is there. Each is covered by a white strip at the table's end (the first
   layers are on top), so both are gone once the end has scrolled into view: the edge as soon as
   no more than the last cell's padding is out of view, the shadow a little before. The cells are
   clear, so that the edge shows through them, but for the header row and the first column, which
   stay in place over the others. */
.table { overflow: auto hidden; margin-bottom: 0.5rem; max-width: max-content;
  background: linear-gradient(#ffffff, #ffffff) right / 4px 100% no-repeat local,
    linear-gradient(rgba(0, 0, 0, 0.45), rgba(0, 0, 0, 0.45)) right / 3px 100% no-repeat scroll,
    linear-gradient(#ffffff, #ffffff) right / 1rem 100% no-repeat local,
    linear-gradient(to left, rgba(0, 0, 0, 0.2), rgba(0, 0, 0, 0)) right / 1rem 100% no-repeat
      scroll; }
table { border-collapse: separate; border-spacing: 0; font-variant-numeric: tabular-nums; }
th, td { padding: 0.3rem 0.45rem; text-align: right; white-space: nowrap;
  border-bottom: 1px solid #c8c8c8; }
thead th { vertical-align: bottom; white-space: normal; border-bottom: 2px solid #1a1a1a;
  background: #ffffff; }
tbody th { font-weight: 600; }
tr > :first-child { background: #ffffff; }
tbody tr:nth-child(even) > * { background: rgba(0, 0, 0, 0.05); }
tbody tr:nth-child(even) > :first-child { background: #f2f2f2; }
.loss { color: #a4161a; }
.profit { color: #1b5e20; }
td.gap { color: #444444; }
sup { font-size: 0.7em; line-height: 0; }
.group { display: flex; flex-wrap: wrap; align-items: flex-start; gap: 0 2.5rem; }
.group > * { min-width: 0; max-width: 100%; }
.group figure { width: 28rem; }
figure { margin: 0 0 1rem; }
svg.chart { display: block; max-width: 100%; height: auto; font-family: inherit; }
svg.patterns { position: absolute; }
/* Dark enough to print black; a loss is striped in red, so it prints grey. */
svg.chart .bar.profit { fill: #1b5e20; }
svg.chart .bar.loss { fill: url(#loss-stripes); stroke: #a4161a; stroke-width: 1; }
svg.chart .bar.even, svg.chart .bar.unknown { fill: none; }
#loss-stripes .ground { fill: #ffffff; }
#loss-stripes .stripe { fill: #a4161a; }
svg.chart .grid { stroke: #d0d0d0; stroke-width: 1; }
svg.chart .grid.zero { stroke: #1a1a1a; stroke-width: 1.5; }
svg.chart text { font-size: 11px; fill: #1a1a1a; text-anchor: end; }
svg.chart .tick { fill: #444444; }
svg.lying .tick { text-anchor: middle; }
.empty { font-size: 1.2rem; margin-top: 1.5rem; }
@media screen {
  .animals { font-size: 0.9rem; }
  .animals th, .animals td { padding: 0.3rem 0.35rem; }
  tr > :first-child { position: sticky; left: 0; z-index: 1; box-shadow: inset -1px 0 #c8c8c8; }
}
/* On a wide screen worked with a mouse, a long table scrolls in a box of its own under its header
   row; on a phone or a tablet, where a swipe on such a box would move the table and not the page,
   the page scrolls as one. */
@media screen and (min-width: 40rem) and (not (pointer: coarse)) {
  .table { overflow: auto; max-height: 85vh; }
  thead th { position: sticky; top: 0; z-index: 2; }
  thead tr > :first-child { z-index: 3; }
}
@media screen and (max-width: 40rem) {
  body { padding: 0.6rem; }
  th, td { padding: 0.25rem; font-size: 0.85rem; }
  td.long { min-width: min(7.5rem, 40vw); max-width: 40vw; white-space: normal;
    overflow-wrap: anywhere; }
}
@media print {
  body { max-width: none; padding: 0; font-size: 9pt; }
  h1 { font-size: 15pt; }
  h2 { font-size: 12pt; margin-top: 1.2rem; }
  .figures { grid-template-columns: repeat(4, 1fr); }
  .figures dd { font-size: 11pt; }
  .table { overflow: visible; max-height: none; max-width: none; background: none; }
  svg.chart { max-width: 100%; }
  table { width: 100%; }
  thead { display: table-header-group; }
  .group { display: block; }
  .group figure { width: auto; }
  tr, .figures div, .sum, svg.chart { break-inside: avoid; }
  th, td { padding: 0.15rem 0.25rem; }
  .animals { font-size: 7pt; }
  tbody tr:nth-child(even) > * { background: #eeeeee; print-color-adjust: exact; }
}
)";

// A name, a figure and another kind of text, in that order, give a left-aligning rule for children
// 1 and 3 and a wrapping rule for child 1. Columns of figures alone give an empty string. The
// class and :nth-child in each selector outweigh the plain "th, td" rules of kPageStyle, so these
// rules win wherever they stand in the sheet.
std::string ColumnStyle(std::string_view table, std::span<const Column> columns) {
  std::vector<std::size_t> text;
  std::vector<std::size_t> names;
  for (std::size_t place = 0; place < columns.size(); ++place) {
    const Column& column = columns[place];
    // A name passes this test as well as the next, so its place goes into both lists: names are
    // set on the left and also wrap.
    if (column.kind != CellKind::kFigure) {
      text.push_back(place);
    }
    if (column.kind == CellKind::kName) {
      names.push_back(place);
    }
  }
  std::string style;
  if (!text.empty()) {
    // The row selector "tr" takes in header rows too, so a heading lines up with the cells under
    // it.
    style += Selector(table, "tr", text) + " { text-align: left; }\n";
  }
  if (!names.empty()) {
    // Undoes the nowrap of the fixed sheet for names. A long name without spaces may break
    // anywhere, which would let the column shrink to about a character, hence the least width:
    // with a root font of 16px, 6rem is 96px, but on a screen 320px wide 20vw is the smaller,
    // 64px.
    style += Selector(table, "tr", names) +
             " { white-space: normal; overflow-wrap: anywhere; min-width: min(6rem, 20vw); }\n";
  }
  return style;
}
