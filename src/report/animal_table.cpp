#include "report/animal_table.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "records/farm_animal.h"
#include "records/member_view.h"
#include "records/record_fields.h"
#include "report/growth_figures.h"
#include "report/herd_figures.h"
#include "report/page_style.h"
#include "report/page_writer.h"
#include "report/table_columns.h"

namespace {

// What each animal's row is written from.
struct AnimalRow {
  PageWriter& page;
  const FarmAnimal& member;
  const AnimalFigures& figures;
  const AnimalGrowth* growth;  // with weighing files alone
};

using AnimalCell = void (*)(const AnimalRow&);

void NoCell(const AnimalRow& row) {
  row.page.EmptyCell();
}
void DaysCell(const AnimalRow& row) {
  row.page.FigureCell(row.figures.daysOnFarm, 0);
}
void GainedCell(const AnimalRow& row) {
  row.page.FigureCell(row.figures.kgGained, 0);
}
// With weighing files, the gain of the animal's weighings, sold or not; without, that of its
// days on the farm, once it is sold.
void DailyGainCell(const AnimalRow& row) {
  if (row.growth == nullptr) {
    row.page.FigureCell(row.figures.dailyGain, 2);
  } else if (row.growth->dailyGain) {
    row.page.FigureCell({.value = *row.growth->dailyGain}, 2);
  } else {
    row.page.FigureCell({.gap = Gap::kShortWeighingSpan}, 2);
  }
}
void DailyGainOnFarmCell(const AnimalRow& row) {
  if (row.growth == nullptr) {
    row.page.EmptyCell();
  } else {
    DailyGainCell(row);
  }
}
void CostsCell(const AnimalRow& row) {
  row.page.FigureCell(MoneyFigure(static_cast<double>(row.figures.costs)), 2);
}
void ProfitCell(const AnimalRow& row) {
  row.page.FigureCell(row.figures.profit, 2, true);
}
void BreakevenCell(const AnimalRow& row) {
  row.page.FigureCell(row.figures.breakeven, 2);
}

// What the cells of a field's column hold.
constexpr CellKind KindOf(const FieldRow& field) {
  switch (field.value) {
    case FieldValue::kName: return CellKind::kName;
    case FieldValue::kAmount:
    case FieldValue::kSoldFlag: return CellKind::kFigure;
    case FieldValue::kAnimalId:
    case FieldValue::kDate:
    case FieldValue::kSex: break;
  }
  return CellKind::kCode;
}

// A field's value as the record holds it: text as it is, a whole number, a price in euros and
// cents. With `NamesRow`, the text is the row's header.
template <RecordField Field, bool NamesRow = false>
void FieldCell(const AnimalRow& row) {
  constexpr const FieldRow& field = FieldOf(Field);
  if constexpr (IsText(field.kind)) {
    constexpr auto get = field.text;
    if constexpr (NamesRow) {
      row.page.RowHeader(KindOf(field), (row.member.*get)());
    } else {
      row.page.TextCell(KindOf(field), (row.member.*get)());
    }
  } else if constexpr (field.kind == FieldKind::kWhole) {
    constexpr auto get = field.whole;
    row.page.WholeCell(std::int64_t{(row.member.*get)()});
  } else {
    constexpr auto get = field.decimal;
    row.page.FigureCell(MoneyFigure((row.member.*get)()), 2);
  }
}

// A column of the table of each animal: its header, its cell in the row of an animal with sale
// details (sold) and of one without (still on the farm), and what its figure is, for the note
// below the table.
struct AnimalColumn {
  Column header;
  AnimalCell sold;
  AnimalCell unsold;
  std::string_view footnote = {};
  // In place of the footnote when the page has weighing files.
  std::string_view weighedFootnote = {};
};

// The column of a field, headed as the field table heads it on the page, with the unit of its
// quantity; an animal still on the farm has no sale details to show.
template <RecordField Field, bool NamesRow = false>
constexpr AnimalColumn FieldColumn() {
  constexpr const FieldRow& field = FieldOf(Field);
  return {{KindOf(field), field.pageHeading, UnitOf(field.quantity)},
          FieldCell<Field, NamesRow>,
          field.saleDetail ? NoCell : FieldCell<Field, NamesRow>};
}

// The columns of the table of each animal, in their order: a new column is a row here, with the
// cell that shows it. The first, the animal's ID, names the row.
constexpr std::array kAnimalColumns = {
    FieldColumn<RecordField::kAnimalId, true>(),
    FieldColumn<RecordField::kSupplier>(),
    FieldColumn<RecordField::kBreed>(),
    FieldColumn<RecordField::kSex>(),
    FieldColumn<RecordField::kBoughtDate>(),
    FieldColumn<RecordField::kSoldDate>(),
    AnimalColumn{{CellKind::kFigure, "Days on farm"},
                 DaysCell,
                 NoCell,
                 "days on farm run from the bought date to the sold date"},
    FieldColumn<RecordField::kWeightIn>(),
    FieldColumn<RecordField::kWeightOut>(),
    AnimalColumn{{CellKind::kFigure, "Kg gained"}, GainedCell, NoCell},
    AnimalColumn{{CellKind::kFigure, "Average daily gain", "kg/day"},
                 DailyGainCell,
                 DailyGainOnFarmCell,
                 "the daily gain is the kilograms gained over those days",
                 "the daily gain comes from the weighings, as the growth section shows it"},
    AnimalColumn{{CellKind::kFigure, "Costs", "€"},
                 CostsCell,
                 CostsCell,
                 "costs are the purchase cost and the processing cost"},
    FieldColumn<RecordField::kGrossSalePrice>(),
    AnimalColumn{{CellKind::kFigure, "Profit", "€"},
                 ProfitCell,
                 NoCell,
                 "the profit is the gross sale price less the costs"},
    AnimalColumn{{CellKind::kFigure, "Breakeven per kg", "€/kg"},
                 BreakevenCell,
                 NoCell,
                 "the breakeven price is the costs over the weight out"},
};

void AddAnimalRow(PageWriter& page, const FarmAnimal& member, const AnimalGrowth* growth) {
  const AnimalFigures figures = FiguresOf(member);
  const AnimalRow row{page, member, figures, growth};
  page.Add("<tr>");
  for (const AnimalColumn& column : kAnimalColumns) {
    (figures.hasSale ? column.sold : column.unsold)(row);
  }
  page.Add("</tr>\n");
}

// The note below the table: after what the empty cells mean, the columns' footnotes as one
// sentence.
std::string AnimalNote(bool weighed) {
  std::string footnotes;
  for (const AnimalColumn& column : kAnimalColumns) {
    const std::string_view footnote =
        weighed && !column.weighedFootnote.empty() ? column.weighedFootnote : column.footnote;
    if (!footnote.empty()) {
      footnotes.append(footnotes.empty() ? "" : "; ").append(footnote);
    }
  }
  std::string note = "The sale columns of an animal still on the farm are empty.";
  if (!footnotes.empty()) {
    const char first = footnotes.front();
    footnotes.front() = first >= 'a' && first <= 'z' ? static_cast<char>(first - 'a' + 'A') : first;
    note.append(" ").append(footnotes).append(".");
  }
  return note;
}

}  // namespace

void AddEachAnimal(PageWriter& page, MemberView members, const HerdGrowth* growth) {
  page.Add(R"(<section id="each-animal">
<h2>Each animal</h2>
<div class="table" tabindex="0"><table class="animals">
)");
  page.HeaderRow(HeadersOf(kAnimalColumns));
  page.Add("<tbody>\n");
  for (std::size_t place = 0; place < members.size(); ++place) {
    const AnimalGrowth* animal =
        growth != nullptr && place < growth->animals.size() ? &growth->animals[place] : nullptr;
    AddAnimalRow(page, members[place], animal);
  }
  page.Add("</tbody>\n</table></div>\n");
  page.Footnotes();
  page.Note(AnimalNote(growth != nullptr));
  page.Add("</section>\n");
}

std::string AnimalTableStyle() {
  return ColumnStyle("animals", HeadersOf(kAnimalColumns));
}
