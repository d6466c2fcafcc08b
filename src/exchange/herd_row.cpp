/*
 * Turns the cells of one herd list row into a FarmAnimal, or into refusals that say why it could
 * not be kept. Read first refuses cells that hold a line break or gave no value, then empties
 * dashes in the sale columns, and only then reads the fields, since the later steps rely on both.
 * Reading goes on after a refusal, so that one pass reports the row's other bad cells too. The
 * sale columns are judged together: the four details must be all filled or all empty, and the
 * gross sale price and sold cell must fit them. Findings go to the HerdImport shared with the
 * caller, and DateColumns carries what one row showed about a date column to the next.
 */
#include "exchange/herd_row.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "command/csv_text.h"
#include "command/date_cells.h"
#include "command/herd_values.h"
#include "command/import_findings.h"
#include "exchange/word_cells.h"
#include "records/herd_dates.h"
#include "records/herd_rules.h"
#include "text/characters.h"
#include "text/number_text.h"

namespace {

// Starts with a semicolon because AnimalId appends it to IdReason() to form one sentence.
constexpr std::string_view kIdDigitsLost =
    "; in a spreadsheet, format the column as Text so that every digit is kept";
constexpr std::string_view kLineBreakReason = "must be written on one line";
constexpr std::string_view kSexReason =
    "must be m or f (M, F, male, female, heifer, cow, bull, bullock and steer are read too)";
constexpr std::string_view kWholeReason =
    "must be a whole number, without a decimal point or thousands separator";
// The range of a 32-bit int, the type Whole reads its numbers into.
constexpr std::string_view kTooLargeReason =
    "must be a whole number from -2147483648 to 2147483647";
constexpr std::string_view kPriceReason = "must be a number such as 3.85";
constexpr std::string_view kPriceOrCommaReason = "must be a number such as 3.85 or 3,85";
constexpr std::string_view kNotEurosReason =
    "is not in euros; this program keeps euros: convert it and write the number alone";
constexpr std::string_view kNotKilogramsReason =
    "is not in kilograms; this program keeps kilograms: convert it and write the number alone";

// The herd data file keeps six significant digits, and the price it was derived from was
// rounded to six as well; within that the given gross sale price is the derived one.
bool Agrees(float given, float derived) {
  // Rounding to six significant digits moves a value by at most 5 parts in a million. Two such
  // roundings, of the price and of the gross, make 1.0e-5, and the rest leaves room for float
  // arithmetic. For 1925 the tolerance is about 0.021, so 1925.02 agrees and 1925.03 does not.
  constexpr float kSixDigitRounding = 1.1e-5F;
  return FormatPrice(given) == FormatPrice(derived) ||
         std::abs(given - derived) <=
             kSixDigitRounding * std::max(std::abs(given), std::abs(derived));
}

// Calls `visit` with each sale detail in order, as a std::integral_constant<HerdColumn, ...>.
template <typename Visit>
void ForEachSaleDetail(const Visit& visit) {
  // The column reaches `visit` as a type, not as a run-time value, so that the visitor can use it
  // as the template argument of ReadCell.
  ForEachPlace<kSaleDetails.size()>([&visit](auto place) {
    visit(std::integral_constant<HerdColumn, kSaleDetails.at(decltype(place)::value)>{});
  });
}

// The reasons made of the rules' numbers, made once.
const std::string& IdReason() {
  static const std::string reason = "must be " + std::to_string(kAnimalIdLength) + " digits";
  return reason;
}

// Names the unit a column is kept in, for the refusal of a cell that carries a different one.
std::string_view UnitOf(HerdColumn column) {
  switch (QuantityOf(column)) {
    case Quantity::kWeight: return "kilograms";
    case Quantity::kPricePerKg: return "euros per kilogram";
    default: return "euros";
  }
}

// A number in scientific form, as a spreadsheet shows a long one in a cell formatted as a number:
// 1.23457E+11 (1,23457E+11 with a decimal comma). Its digits past the sixth are lost.
bool IsScientificNumber(std::string_view cell) {
  // An over-long cell counts as having no exponent, so it is never searched. An exponent letter in
  // first place has no number before it and is turned down as well.
  const std::size_t exponent =
      cell.size() > kLongestNumberCell ? std::string_view::npos : cell.find_first_of("eE");
  if (exponent == std::string_view::npos || exponent == 0) {
    return false;
  }
  // For 1.23457E+11 the power is "11" once its sign is removed, the whole part "1" and the
  // decimals "23457". One sign at most is removed, so "E+-11" fails the digit check.
  std::string_view power = cell.substr(exponent + 1);
  if (power.starts_with('+') || power.starts_with('-')) {
    power.remove_prefix(1);
  }
  std::string_view number = cell.substr(0, exponent);
  const std::size_t mark = number.find_first_of(".,");
  const std::string_view whole = number.substr(0, mark);
  // Without a decimal mark, "0" stands in for the decimals so that 1E+11 passes the check below.
  // With a mark but nothing after it, as in 1.E+11, the decimals are empty and the cell is not
  // taken as scientific.
  const std::string_view decimals =
      mark == std::string_view::npos ? std::string_view("0") : number.substr(mark + 1);
  const auto digits = [](std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, IsDigit);
  };
  return digits(whole) && digits(decimals) && digits(power);
}

// A cell that means "none" in a sale column: a dash, an en or em dash, or n/a in any case.
bool MeansNone(std::string_view cell) {
  // The whole cell must match, so a negative number or a text with a dash in it is left alone. The
  // two byte sequences are the en dash and the em dash in UTF-8.
  return cell == "-" || cell == "\xE2\x80\x93" || cell == "\xE2\x80\x94" ||
         SameIgnoringCase(cell, "n/a");
}

bool HoldsLineBreak(std::string_view cell) {
  return cell.find_first_of("\r\n") != std::string_view::npos;
}

// Names joined by commas, and whether they are one ("is") or more ("are").
std::string NamesOf(const std::vector<HerdColumn>& columns) {
  // Expects at least one column: an empty list would give just " are". RefuseSomeSaleDetails,
  // which calls it, has at least one filled and one empty detail.
  std::string names;
  for (const HerdColumn column : columns) {
    names.append(names.empty() ? "" : ", ").append(ColumnName(column));
  }
  return names + (columns.size() == 1 ? " is" : " are");
}

// The switch has no default, so a compiler can warn when a new DateForm is not handled; day first
// leaves the switch for the return at the end.
Reading ReadingOf(DateForm form) {
  switch (form) {
    case DateForm::kYearFirst: return Reading::kYearFirst;
    case DateForm::kMonthName: return Reading::kMonthName;
    case DateForm::kDayFirst: break;
  }
  return Reading::kDayFirst;
}

// How many decimals a number cell shows ("4.00": 2); none for an exponent form.
std::optional<int> ShownDecimals(std::string_view number) {
  // With an exponent, the digits after the mark do not tell to which decimal the value was
  // rounded, so RoundedAsShown gets no count and answers false.
  if (number.find_first_of("eE") != std::string_view::npos) {
    return std::nullopt;
  }
  const std::size_t mark = number.find_first_of(".,");
  return mark == std::string_view::npos ? 0 : static_cast<int>(number.size() - mark - 1);
}

}  // namespace

// The row, header, date columns and findings are held by reference and must outlive the reader.
// The cell views are copied, so EmptyDashes can clear some without changing the caller's row; the
// text they point to must stay in place too.
HerdRowReader::HerdRowReader(const HerdRowCells& row, const HerdHeader& header,
                             DateColumns& dateColumns, HerdImport& findings)
    : row_(row),
      cells_(row.cells),
      header_(header),
      dateColumns_(dateColumns),
      findings_(findings) {}

// ReadValue and ReadCell are declared inline so that the compiler builds them into the reading of
// a row, which runs for every row of a file of any size.
template <RecordField Field>
inline auto HerdRowReader::ReadValue() const {
  constexpr const FieldRow& field = FieldOf(Field);
  // Stops the build if a derived field is requested here; ReadSale handles those, because their
  // value depends on other cells.
  static_assert(!field.mayBeMissing, "a derived field is read with what it is derived from");
  // The branches not taken are discarded at compile time, so the return type follows the field: an
  // optional string, int or float.
  if constexpr (field.value == FieldValue::kAnimalId) {
    return AnimalId(Field);
  } else if constexpr (field.value == FieldValue::kName) {
    return Name(Field);
  } else if constexpr (field.value == FieldValue::kDate) {
    return Date(Field);
  } else if constexpr (field.value == FieldValue::kSex) {
    return Sex(Field);
  } else if constexpr (field.kind == FieldKind::kWhole) {
    return Whole(Field);
  } else {
    return Price(Field);
  }
}

// Each setter is taken into a constant of its own: only then is it called directly.
template <RecordField Field>
inline bool HerdRowReader::ReadCell(FarmAnimal* record) const {
  constexpr const FieldRow& field = FieldOf(Field);
  // The cell is read even when `record` is null, because reading it is what produces its refusals
  // and notices; only the storing is left out.
  auto value = ReadValue<Field>();
  if (value && record != nullptr) {
    if constexpr (IsText(field.kind)) {
      constexpr auto set = field.setText;
      set(*record, std::move(*value));
    } else if constexpr (field.kind == FieldKind::kWhole) {
      constexpr auto set = field.setWhole;
      set(*record, *value);
    } else {
      constexpr auto set = field.setDecimal;
      set(*record, *value);
    }
  }
  // Still true after the text was moved out above: moving from the contents does not empty the
  // optional itself.
  return value.has_value();
}

std::optional<FarmAnimal> HerdRowReader::Read() {
  // Must come first: Refuse stays silent for a cell marked here, which keeps later steps from
  // adding a second reason for the same cell.
  RefuseUnreadCells();
  // Must come before ReadSale, which would otherwise count a dash as a filled sale detail and
  // refuse an unsold animal's row as half filled.
  EmptyDashes();
  FarmAnimal record;
  ResetToEmptySlot(record);  // the sale values of an animal entered without sale details
  // Every cell is read, so that every refused one is reported.
  bool read = true;
  ForEachField([this, &record, &read](auto field) {
    constexpr const FieldRow& row = FieldOf(decltype(field)::value);
    if constexpr (!row.saleDetail && !row.mayBeMissing) {
      // ReadCell stands to the left of && so that it runs even when an earlier cell was refused.
      // From the first refusal on it gets a null record, as the record will not be returned.
      read = ReadCell<row.field>(read ? &record : nullptr) && read;
    }
  });
  // ReadSale also stands first, so that sale cells are checked in a row already refused.
  read = ReadSale(record) && read;
  // The marks are tested as well because a marked cell need not make a reader fail: an unreadable
  // sale cell with empty text looks like a blank one, and ReadSale could take the row as unsold.
  if (!read || refusedAlone_.any()) {
    return std::nullopt;
  }
  // By now ReadSale has succeeded, so one filled detail means all four are, and the record holds
  // both dates. An unsold record has no sell date worth comparing.
  if (AnySaleCellFilled()) {
    NoticeSaleBeforePurchase(record.getBoughtDate(), record.getSellDate());
  }
  return record;
}

// The column's position in the file, which findings carry and by which RefuseSomeSaleDetails
// orders its names.
int HerdRowReader::Place(HerdColumn column) const {
  return static_cast<int>(header_.places.at(static_cast<std::size_t>(column)));
}

// A cell refused for its line break, or unread, is refused for nothing else.
bool HerdRowReader::Refuse(HerdColumn column, std::string_view reason) const {
  // When CountIfNotKept returns true nothing is added, which spares building the texts below for a
  // file with very many refusals.
  if (refusedAlone_.test(static_cast<std::size_t>(column)) ||
      findings_.refusals.CountIfNotKept(row_.number, Place(column))) {
    return false;
  }
  findings_.refusals.Add({row_.number, Place(column), std::string(ColumnName(column)),
                          ShownValue(Cell(column)), std::string(reason),
                          NamedCharacters(Cell(column), findings_.encoding)});
  return false;
}

// Tells the user that a text cell was kept in another form; it has no effect on whether the row is
// kept. Typed cells are passed over before the list is asked to count them.
void HerdRowReader::NoticeReading(HerdColumn column, Reading reading, std::string_view keptAs,
                                  std::string_view after) const {
  NoticeList& notices = findings_.notices;
  if (Typed(column) || notices.CountReadingIfNotKept(row_.number, Place(column), reading)) {
    return;
  }
  // What a cell is kept as may be as long as the cell: it is shown cut, as the cell is.
  const std::string kept = ShownValue(keptAs);
  // An empty kept value gives "read as empty" and leaves out `after`; a kept "m" with nothing
  // after it gives "read as m".
  const std::string text =
      kept.empty() ? std::string("read as empty") : "read as " + kept + std::string(after);
  notices.AddReading(
      {row_.number, Place(column), std::string(ColumnName(column)), ShownValue(Cell(column)), text},
      reading, kept);
}

// Unlike NoticeReading, this does not pass over typed cells: a doubtful value is worth telling of
// whatever form it had in the file.
void HerdRowReader::Warn(HerdColumn column, std::string text) const {
  if (findings_.notices.CountWarningIfNotKept(row_.number, Place(column))) {
    return;
  }
  findings_.notices.AddWarning({row_.number, Place(column), std::string(ColumnName(column)),
                                ShownValue(Cell(column)), std::move(text)});
}

void HerdRowReader::RefuseUnreadCells() {
  for (const FieldRow& field : kRecordFields) {
    // An unreadable cell gets the file reader's own reason, even if its text also holds a line
    // break. The row's lineBreaks flag spares searching each cell of a row that has none.
    const std::string_view unreadable = row_.unreadable.at(static_cast<std::size_t>(field.field));
    if (!unreadable.empty()) {
      static_cast<void>(Refuse(field.field, unreadable));
    } else if (row_.lineBreaks && HoldsLineBreak(Cell(field.field))) {
      static_cast<void>(Refuse(field.field, kLineBreakReason));
    } else {
      continue;
    }
    // Set only after the refusal was made: Refuse says nothing about a cell whose bit is already
    // set.
    refusedAlone_.set(static_cast<std::size_t>(field.field));
  }
}

void HerdRowReader::EmptyDashes() {
  for (const HerdColumn column : kSaleColumns) {
    if (!Cell(column).empty() && MeansNone(Cell(column))) {
      // The notice quotes the cell, so it has to be made before the next line clears it.
      NoticeReading(column, Reading::kReadAsEmpty, {});
      cells_.at(static_cast<std::size_t>(column)) = {};
    }
  }
}

std::optional<std::string> HerdRowReader::AnimalId(HerdColumn column) const {
  const std::string_view cell = Cell(column);
  // The length is compared first, so a string is built for the check only when the cell could be
  // an ID.
  if (cell.size() == kAnimalIdLength && FarmAnimal::CheckIfAnimalIdIsValid(std::string(cell))) {
    return std::string(cell);
  }
  // A spreadsheet that takes an ID for a number drops its leading zeros. A restored ID is
  // accepted, with a notice that shows the full form for the user to compare.
  std::optional<std::string> restored = RestoreDroppedZeros(cell);
  if (restored) {
    NoticeReading(column, Reading::kZerosRestored, *restored, ", its leading zeros restored");
    return restored;
  }
  // Advice on the column's format only for a number whose digits the spreadsheet lost.
  if (IsScientificNumber(cell)) {
    static_cast<void>(Refuse(column, IdReason() + std::string(kIdDigitsLost)));
  } else {
    static_cast<void>(Refuse(column, IdReason()));
  }
  return std::nullopt;
}

std::optional<std::string> HerdRowReader::Name(HerdColumn column) const {
  const std::string_view cell = Cell(column);
  // PlainName gives both the name without accents and whatever it could not accept. The second
  // decides: if it is not empty the cell is refused and the plain form is dropped.
  NameCell name = PlainName(cell);
  if (!name.notALetter.empty()) {
    static_cast<void>(Refuse(column,
                             "may hold only letters (a to z, with or without accents) "
                             "and spaces, not \"" +
                                 ShownValue(name.notALetter) + "\""));
    return std::nullopt;
  }
  if (name.plain != cell) {
    NoticeReading(column, Reading::kWithoutAccents, name.plain, ", without accents");
  }
  // The move is written out because a member of a local object is not moved implicitly on return.
  return std::move(name.plain);
}

std::optional<std::string> HerdRowReader::Date(HerdColumn column) const {
  DateCell date = ReadDateCell(Cell(column));
  // Worked out before the switch, whose branches move the text out of `date`.
  const bool inCalendar = CalendarDay(date.date).has_value();
  switch (date.verdict) {
    // A date in the right form is kept even if no such day exists; that earns a warning, not a
    // refusal.
    case DateVerdict::kAsIs:
      if (!inCalendar) {
        Warn(column, "is not a day of the calendar; kept as it is, as typed entry keeps it");
      }
      return std::move(date.date);
    case DateVerdict::kConverted:
      if (inCalendar) {
        NoticeReading(column, ReadingOf(date.form), date.date);
      } else {
        // A converted date that is no calendar day gets a warning in place of the usual notice, so
        // the user sees one message with both the reading and the doubt.
        Warn(column, "read as " + date.date + ", which is not a day of the calendar");
      }
      return std::move(date.date);
    case DateVerdict::kMonthFirst: {
      // Only the first month-first cell of a column is reported. Later ones return none without a
      // message, which still keeps their rows out. The bit lasts beyond this row because
      // dateColumns_ belongs to the caller.
      if (!dateColumns_.monthFirst.test(static_cast<std::size_t>(column))) {
        dateColumns_.monthFirst.set(static_cast<std::size_t>(column));
        static_cast<void>(Refuse(column, MonthFirstReason(date.notAMonth)));
      }
      return std::nullopt;
    }
    case DateVerdict::kYearOutOfRange:
      static_cast<void>(Refuse(column, YearOutOfRangeReason()));
      return std::nullopt;
    // Leaves the switch for the general refusal below.
    case DateVerdict::kNotADate: break;
  }
  static_cast<void>(Refuse(column, kNotADateReason));
  return std::nullopt;
}

void HerdRowReader::NoticeSaleBeforePurchase(const std::string& bought,
                                             const std::string& sold) const {
  // No count of days, as when a date is not a real day, means no warning. Sold on the day of
  // purchase gives 0 and passes; sold nine days earlier gives -9 and is warned about, though the
  // record is still kept.
  const std::optional<int> days = DaysBetween(bought, sold);
  if (days && *days < 0) {
    Warn(HerdColumn::kSoldDate, "is before the " +
                                    std::string(ColumnName(HerdColumn::kBoughtDate)) + " " +
                                    bought + "; kept as it is");
  }
}

std::optional<std::string> HerdRowReader::Sex(HerdColumn column) const {
  const std::string_view cell = Cell(column);
  // A one-letter cell the record already accepts is kept as written, without a notice. Words and
  // other letter forms go on to ReadSexCell, and their reading is told.
  if (cell.size() == 1 && FarmAnimal::CheckIfSexIsValid(std::string(cell))) {
    return std::string(cell);
  }
  std::optional<std::string> sex = ReadSexCell(cell);
  if (sex) {
    NoticeReading(column, Reading::kSexWord, *sex);
    return sex;
  }
  static_cast<void>(Refuse(column, kSexReason));
  return std::nullopt;
}

// The first step of both Whole and Price. It refuses a foreign or wrong unit itself, so its
// callers stop without a message of their own when it gives none.
std::optional<UnitCell> HerdRowReader::WithoutUnit(HerdColumn column) const {
  // Checked before the cell is split, so that DropUnit works only on text of bounded length.
  if (Cell(column).size() > kLongestNumberCell) {
    static_cast<void>(
        Refuse(column, QuantityOf(column) == Quantity::kPricePerKg ? kPriceReason : kWholeReason));
    return std::nullopt;
  }
  UnitCell cell = DropUnit(Cell(column), QuantityOf(column));
  switch (cell.problem) {
    case UnitCell::Problem::kNotEuros:
      static_cast<void>(Refuse(column, kNotEurosReason));
      return std::nullopt;
    case UnitCell::Problem::kNotKilograms:
      static_cast<void>(Refuse(column, kNotKilogramsReason));
      return std::nullopt;
    case UnitCell::Problem::kWrongUnit:
      static_cast<void>(Refuse(column, "has the unit \"" + ShownValue(cell.unit) + "\", but " +
                                           std::string(ColumnName(column)) + " is in " +
                                           std::string(UnitOf(column))));
      return std::nullopt;
    case UnitCell::Problem::kNone: break;
  }
  return cell;
}

// Called only after the number was read, so a refused cell does not also get a notice about its
// unit.
void HerdRowReader::NoticeUnit(HerdColumn column, const UnitCell& cell,
                               const std::string& readAs) const {
  if (!cell.unit.empty()) {
    NoticeReading(column, Reading::kUnitDropped, readAs,
                  ", \"" + ShownValue(cell.unit) + "\" dropped");
  }
}

std::optional<int> HerdRowReader::Whole(HerdColumn column) const {
  const std::optional<UnitCell> cell = WithoutUnit(column);
  if (!cell) {
    return std::nullopt;
  }
  const std::string& text = cell->number;
  // WholeFromText reports through this why it failed, which picks the most helpful of the three
  // refusals below.
  NotWhole why = NotWhole::kNotANumber;
  if (const std::optional<int> number = WholeFromText<int>(text, &why)) {
    NoticeUnit(column, *cell, std::to_string(*number));
    return number;
  }
  // A number that is whole but too large gets the range as its reason. Otherwise, if the text
  // makes sense with its thousands separators removed, that form is quoted as advice; it is not
  // kept as the value.
  if (why == NotWhole::kOutOfRange) {
    static_cast<void>(Refuse(column, kTooLargeReason));
  } else if (const std::optional<std::string> plain =
                 WithoutThousandsSeparators(text, header_.DecimalComma(), true)) {
    static_cast<void>(Refuse(column, "must be written without thousands separators, as " + *plain));
  } else {
    static_cast<void>(Refuse(column, kWholeReason));
  }
  return std::nullopt;
}

std::optional<float> HerdRowReader::Price(HerdColumn column) const {
  const std::optional<UnitCell> cell = WithoutUnit(column);
  if (!cell) {
    return std::nullopt;
  }
  const std::string& text = cell->number;
  // The header decides for the whole list whether a comma may be a decimal mark, so each price
  // cell is read by the same rule.
  std::optional<float> price = ParsePrice(text, header_.DecimalComma());
  if (price) {
    NoticeUnit(column, *cell, FormatPrice(*price));
    return price;
  }
  // As in Whole, the number without separators is only suggested: the mark might have been meant
  // as a decimal one.
  if (const std::optional<std::string> plain =
          WithoutThousandsSeparators(text, header_.DecimalComma(), false)) {
    static_cast<void>(Refuse(column, "must be written without thousands separators, as " + *plain));
  } else {
    static_cast<void>(Refuse(column, header_.DecimalComma() ? kPriceOrCommaReason : kPriceReason));
  }
  return std::nullopt;
}

// Looks at the four details alone, after dashes were emptied. A gross sale price or sold flag on
// its own does not make the row a sale; CheckUnsold then judges those two.
bool HerdRowReader::AnySaleCellFilled() const {
  return std::ranges::any_of(kSaleDetails,
                             [this](HerdColumn column) { return !Cell(column).empty(); });
}

// All four sale details, or none: a record either has them all or is an unsold one.
bool HerdRowReader::ReadSale(FarmAnimal& record) const {
  if (!AnySaleCellFilled()) {
    return CheckUnsold();
  }
  if (std::ranges::any_of(kSaleDetails,
                          [this](HerdColumn column) { return Cell(column).empty(); })) {
    return RefuseSomeSaleDetails();
  }
  // Kept per column, because the gross sale price can still be checked when only the sold date or
  // another detail was refused.
  std::bitset<kHerdColumnCount> refused;
  ForEachSaleDetail([this, &record, &refused](auto detail) {
    constexpr HerdColumn kColumn = decltype(detail)::value;
    refused[static_cast<std::size_t>(kColumn)] = !ReadCell<kColumn>(&record);
  });
  // Checked before any return, so a wrong sold cell is reported along with other refusals.
  const bool soldCellRight = CheckSoldCell(true);
  // The gross sale price is derived from the weight out and the price, once both are read.
  float gross = 0.0F;
  // The && chain keeps GrossSalePrice from running on a weight or price that was refused, whose
  // place in the record still holds the reset value.
  const bool grossRight =
      !refused[static_cast<std::size_t>(HerdColumn::kWeightOut)] &&
      !refused[static_cast<std::size_t>(HerdColumn::kPricePerKg)] &&
      GrossSalePrice(record.getOutWeight(), record.getRetailPricePerkg(), gross);
  if (refused.any() || !grossRight || !soldCellRight) {
    return false;
  }
  record.setGrossSaleprice(false, gross);
  record.setSoldFlag(1);  // after the sell date, which clears it
  return true;
}

static_assert(kSaleDetails.size() == 4, "the refusal below says \"all four\"");

bool HerdRowReader::RefuseSomeSaleDetails() const {
  std::vector<HerdColumn> filled;
  std::vector<HerdColumn> empty;
  ForEachSaleDetail([this, &filled, &empty](auto detail) {
    constexpr HerdColumn kColumn = decltype(detail)::value;
    if (Cell(kColumn).empty()) {
      empty.push_back(kColumn);
    } else {
      filled.push_back(kColumn);
      // With a null record the cell is checked but not stored, so the user learns of a bad value
      // now and not after filling in the rest.
      static_cast<void>(ReadCell<kColumn>(nullptr));  // the filled ones must be right too
    }
  });
  // In the order the file shows them.
  const auto place = [this](HerdColumn column) { return Place(column); };
  std::ranges::sort(filled, {}, place);
  std::ranges::sort(empty, {}, place);
  // The place -1 and the empty names mark a refusal of the row as a whole. With three details
  // filled, the text ends like "are filled but Price per kg is empty", followed by the advice.
  if (!findings_.refusals.CountIfNotKept(row_.number, -1)) {
    findings_.refusals.Add({row_.number, -1, "", "",
                            NamesOf(filled) + " filled but " + NamesOf(empty) +
                                " empty; fill all four for an animal sold, none for one not sold"});
  }
  return false;
}

bool HerdRowReader::CheckUnsold() const {
  const std::string_view gross = Cell(HerdColumn::kGrossSalePrice);
  // Parsed directly and not through Price, which would add its own refusal. Whatever is not a
  // zero, readable or not, gets the one reason below, while 0.00 passes.
  const std::optional<float> grossValue =
      gross.size() > kLongestNumberCell ? std::nullopt : ParsePrice(gross, header_.DecimalComma());
  const bool grossRight =
      gross.empty() || (grossValue && *grossValue == 0.0F) ||
      Refuse(HerdColumn::kGrossSalePrice, "must be empty, as the row has no sale details");
  // CheckSoldCell stands first so that it runs even when the gross sale price was refused.
  return CheckSoldCell(false) && grossRight;
}

bool HerdRowReader::GrossSalePrice(int weightOut, float pricePerKg, float& gross) const {
  const float derived = FarmAnimal::DeriveGrossSalePrice(weightOut, pricePerKg);
  // Two finite values can multiply to more than a float holds, giving infinity. The refusal falls
  // on the price, as the gross cell may well be empty.
  if (!std::isfinite(derived)) {
    return Refuse(HerdColumn::kPricePerKg,
                  "gives a gross sale price (Weight out x Price per kg) too large to keep");
  }
  // Written before the file's own value is checked; the caller uses it only when this returns
  // true.
  gross = derived;
  if (Cell(HerdColumn::kGrossSalePrice).empty()) {
    return true;
  }
  const std::optional<float> given = Price(HerdColumn::kGrossSalePrice);
  if (!given) {
    return false;
  }
  if (!Agrees(*given, derived)) {
    return RefuseDisagreement(weightOut, pricePerKg, *given, derived);
  }
  gross = *given;  // within what the file keeps, so that its text stays as it was
  return true;
}

// Tries likely causes in turn and refuses one cell at the first that fits, so the order decides
// which cell is blamed. Typed cells are exempt from the causes that come from how text was written
// or shown.
bool HerdRowReader::RefuseDisagreement(int weightOut, float pricePerKg, float given,
                                       float derived) const {
  constexpr float kThousand = 1000.0F;
  const std::string product = "Weight out " + std::to_string(weightOut) + " x Price per kg " +
                              PlainDecimal(pricePerKg) + " = " + PlainDecimal(derived);
  const std::string givenText = "the Gross sale price is " + PlainDecimal(given);
  // A typed number is as the workbook stores it: neither its marks nor its cell format changed it.
  const bool priceTyped = Typed(HerdColumn::kPricePerKg);
  const bool grossTyped = Typed(HerdColumn::kGrossSalePrice);
  // A price of 3.850 read as 3850 with a weight of 500 gives 1925000 against a given 1925. A
  // thousandth of the price gives exactly 1925, so the price is blamed.
  if (!priceTyped &&
      Agrees(given, FarmAnimal::DeriveGrossSalePrice(weightOut, pricePerKg / kThousand))) {
    return Refuse(HerdColumn::kPricePerKg,
                  "is likely 1000 times too large: " + product + ", but " + givenText + ", which " +
                      PlainDecimal(pricePerKg / kThousand) +
                      " gives; was the price read with the dot as a thousands separator?");
  }
  // For 333 x 3.85 = 1282.05, a gross cell showing 1282 has no decimals and is 0.05 away, within
  // the half unit allowed, so it is taken as rounded.
  if (!grossTyped && RoundedAsShown(HerdColumn::kGrossSalePrice, given, derived)) {
    return Refuse(HerdColumn::kGrossSalePrice,
                  "is likely rounded: " + product +
                      "; format the column to show every decimal and save the file again");
  }
  // A weight of 0 is left out because the price is worked back by dividing by it. With weight 500,
  // price 3.85 and gross 1926.50, the division gives 3.853, which shows as 3.85, so the price is
  // the rounded one.
  if (weightOut != 0 && !priceTyped) {
    const double perKg = static_cast<double>(given) / weightOut;
    if (RoundedAsShown(HerdColumn::kPricePerKg, pricePerKg, perKg)) {
      return Refuse(HerdColumn::kPricePerKg,
                    "is likely rounded: " + product + ", but " + givenText + ", which a price of " +
                        PlainDecimal(perKg) +
                        " gives; format the column to show every decimal and save the file again");
    }
  }
  // The gross itself may be off by a thousand: 500 x 3.85 = 1925 against a given 1925000 is told
  // as too large.
  if (!grossTyped && (Agrees(given / kThousand, derived) || Agrees(given * kThousand, derived))) {
    return Refuse(HerdColumn::kGrossSalePrice,
                  "is likely 1000 times too " + std::string(given > derived ? "large" : "small") +
                      ": " + product + "; was its " +
                      (given > derived ? "decimal point read as a thousands separator?"
                                       : "thousands separator read as a decimal point?"));
  }
  // Nothing explains the mismatch, so the gross cell carries the refusal, but the text leaves open
  // which of the three is wrong.
  return Refuse(HerdColumn::kGrossSalePrice,
                "does not match " + product + "; correct whichever of the three is wrong");
}

bool HerdRowReader::RoundedAsShown(HerdColumn column, double shown, double exact) const {
  // The unit is dropped again because the cell still has its original text, and letters after the
  // number would count as decimals.
  const std::optional<int> decimals =
      ShownDecimals(DropUnit(Cell(column), QuantityOf(column)).number);
  constexpr double kHalf = 0.5;
  constexpr double kFloatSlack = 1e-6;
  // Rounding moves a value by at most half a unit of its last shown decimal: 3.85 shows two, so up
  // to 0.005 is allowed and 3.853 fits. The small relative slack absorbs the error of values that
  // were kept as float.
  return decimals && std::abs(shown - exact) <=
                         (kHalf * std::pow(10.0, -*decimals)) + (kFloatSlack * std::abs(exact));
}

bool HerdRowReader::CheckSoldCell(bool sold) const {
  const std::string_view cell = Cell(HerdColumn::kSold);
  // The text must be exactly 1 or 0, so 1.0 is refused. The cell only confirms what the sale
  // details say; ReadSale sets the record's flag from those.
  if (cell.empty() || cell == (sold ? "1" : "0")) {
    return true;
  }
  return Refuse(HerdColumn::kSold, sold ? "must be 1 or empty, as the row has sale details"
                                        : "must be 0 or empty, as the row has no sale details");
}
