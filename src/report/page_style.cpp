#include "report/page_style.h"

#include <string_view>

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
.figures dd { margin: 0; font-size: 1.3rem; font-weight: 600; font-variant-numeric: tabular-nums; }
.table { overflow-x: auto; margin-bottom: 0.5rem; }
table { border-collapse: collapse; font-variant-numeric: tabular-nums; }
th, td { padding: 0.3rem 0.45rem; text-align: right; white-space: nowrap;
  border-bottom: 1px solid #c8c8c8; }
thead th { vertical-align: bottom; white-space: normal; border-bottom: 2px solid #1a1a1a; }
.text, .code { text-align: left; }
.text { white-space: normal; overflow-wrap: break-word; }
tbody th { font-weight: 600; }
tbody tr:nth-child(even) { background: #f2f2f2; }
.loss { color: #a4161a; }
.profit { color: #1b5e20; }
td.gap { color: #444444; }
sup { font-size: 0.7em; line-height: 0; }
figure { margin: 0 0 1rem; overflow-x: auto; }
svg.chart { display: block; max-width: 100%; height: auto; font-family: inherit; }
svg.chart.wide { max-width: none; }
svg.chart .bar.loss { stroke: #a4161a; stroke-width: 1; }
svg.chart .axis { stroke: #1a1a1a; stroke-width: 1; }
svg.chart .zero { stroke-width: 2; }
svg.chart text { font-size: 11px; fill: #1a1a1a; }
.empty { font-size: 1.2rem; margin-top: 1.5rem; }
@media screen {
  #each-animal table { font-size: 0.9rem; }
  #each-animal th, #each-animal td { padding: 0.3rem 0.35rem; }
  #each-animal tbody th { position: sticky; left: 0; background: #ffffff; }
  #each-animal tbody tr:nth-child(even) th { background: #f2f2f2; }
}
@media screen and (max-width: 40rem) {
  body { padding: 0.6rem; }
  th, td { padding: 0.25rem 0.3rem; font-size: 0.9rem; }
}
@media print {
  body { max-width: none; padding: 0; font-size: 9pt; }
  h1 { font-size: 15pt; }
  h2 { font-size: 12pt; margin-top: 1.2rem; }
  .figures { grid-template-columns: repeat(3, 1fr); }
  .figures dd { font-size: 11pt; }
  .table, figure { overflow: visible; }
  svg.chart, svg.chart.wide { max-width: 100%; }
  table { width: 100%; }
  thead { display: table-header-group; }
  tr, .figures div, figure { break-inside: avoid; }
  th, td { padding: 0.15rem 0.25rem; }
  #each-animal table { font-size: 7pt; }
  tbody tr:nth-child(even) { background: #eeeeee; print-color-adjust: exact; }
}
)";
