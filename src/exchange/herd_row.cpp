#include "exchange/herd_row.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "exchange/date_cells.h"
#include "exchange/herd_values.h"
#include "exchange/word_cells.h"
#include "records/herd_dates.h"
#include "records/herd_rules.h"

namespace {

// Longer than any number with its unit and separators: a longer cell is refused before it is
// read, so that no huge cell is ever copied.
constexpr std::size_t kLongestNumberCell = 64;

constexpr std::string_view kIdReason =
    "must be 12 digits; in a spreadsheet, format the column as Text so that every digit is kept";
constexpr std::string_view kDateReason =
    "must be a date, day first, such as 05/11/24, 5/11/2024, 05.11.2024, 2024-11-05 or 5-Nov-24";
constexpr std::string_view kYearReason =
    "must have a year from 2000 to 2099, as the herd data file keeps only its last two digits";
constexpr std::string_view kSexReason =
    "must be m or f (M, F, male, female, heifer, cow, bull, bullock and steer are read too)";
constexpr std::string_view kWholeReason =
    "must be a whole number, without a decimal point or thousands separator";
constexpr std::string_view kTooLargeReason =
    "must be a whole number from -2147483648 to 2147483647";
constexpr std::string_view kPriceReason = "must be a number such as 3.85";
constexpr std::string_view kPriceOrCommaReason = "must be a number such as 3.85 or 3,85";
constexpr std::string_view kNotEurosReason =
    "is not in euros; this program keeps euros: convert it and write the number alone";
constexpr std::string_view kNotKilogramsReason =
    "is not in kilograms; this program keeps kilograms: convert it and write the number alone";
constexpr std::string_view kSaleCellEmpty = "must be filled, as the row has other sale details";

// The sale details typed entry asks for together; the gross sale price and the sold flag follow
// from them.
constexpr std::array kSaleColumns = {HerdColumn::kSoldDate, HerdColumn::kWeightOut,
                                     HerdColumn::kPricePerKg, HerdColumn::kProcessingCost};

// The herd data file keeps six significant digits, and the price it was derived from was
// rounded to six as well; within that the given gross sale price is the derived one.
bool Agrees(float given, float derived) {
  constexpr float kSixDigitRounding = 1.1e-5F;
  return FormatPrice(given) == FormatPrice(derived) ||
         std::abs(given - derived) <=
             kSixDigitRounding * std::max(std::abs(given), std::abs(derived));
}

// Stores a value that was read; false when there is none.
template <typename Value>
bool Take(const std::optional<Value>& read, Value& value) {
  if (read) {
    value = *read;
  }
  return read.has_value();
}

std::string_view UnitOf(HerdColumn column) {
  switch (QuantityOf(column)) {
    case Quantity::kWeight: return "kilograms";
    case Quantity::kPricePerKg: return "euros per kilogram";
    default: return "euros";
  }
}

// How many decimals a number cell shows ("4.00": 2); none for an exponent form.
std::optional<int> ShownDecimals(std::string_view number) {
  if (number.find_first_of("eE") != std::string_view::npos) {
    return std::nullopt;
  }
  const std::size_t mark = number.find_first_of(".,");
  return mark == std::string_view::npos ? 0 : static_cast<int>(number.size() - mark - 1);
}

}  // namespace

HerdRowReader::HerdRowReader(const HerdRowCells& row, const HerdHeader& header,
                             DateColumns& dateColumns, HerdImport& findings)
    : row_(row), header_(header), dateColumns_(dateColumns), findings_(findings) {}

std::optional<FarmAnimal> HerdRowReader::Read() const {
  const std::optional<std::string> id = AnimalId();
  const std::optional<std::string> supplier = Name(HerdColumn::kSupplier);
  const std::optional<std::string> bought = Date(HerdColumn::kBoughtDate);
  const std::optional<std::string> breed = Name(HerdColumn::kBreed);
  const std::optional<std::string> sex = Sex();
  const std::optional<int> cost = Whole(HerdColumn::kCost);
  const std::optional<int> weightIn = Whole(HerdColumn::kWeightIn);
  FarmAnimal record;
  ResetToEmptySlot(record);  // the sale values of an animal entered without sale details
  const bool saleRead = ReadSale(record);
  if (!id || !supplier || !bought || !breed || !sex || !cost || !weightIn || !saleRead) {
    return std::nullopt;
  }
  record.setAnimalid(false, *id);
  record.setSupplierName(false, *supplier);
  record.setBoughtDate(false, *bought);
  record.setBreed(false, *breed);
  record.setSex(false, *sex);
  record.setCost(false, *cost);
  record.setInWeight(false, *weightIn);
  if (AnySaleCellFilled()) {
    NoticeSaleBeforePurchase(*bought, record.getSellDate());
  }
  return record;
}

std::string_view HerdRowReader::Cell(HerdColumn column) const {
  return row_.cells.at(static_cast<std::size_t>(column));
}

bool HerdRowReader::Refuse(HerdColumn column, std::string reason) const {
  const std::size_t place = header_.places.at(static_cast<std::size_t>(column));
  if (findings_.refusals.CountIfNotKept(row_.number, static_cast<int>(place))) {
    return false;
  }
  findings_.refusals.Add({row_.number, static_cast<int>(place), std::string(ColumnName(column)),
                          ShownValue(Cell(column)), std::move(reason)});
  return false;
}

void HerdRowReader::Notice(HerdColumn column, std::string readAs) const {
  const std::size_t place = header_.places.at(static_cast<std::size_t>(column));
  if (findings_.notices.CountIfNotKept(row_.number, static_cast<int>(place))) {
    return;
  }
  findings_.notices.Add({row_.number, static_cast<int>(place), std::string(ColumnName(column)),
                         ShownValue(Cell(column)), std::move(readAs)});
}

std::optional<std::string> HerdRowReader::AnimalId() const {
  const std::string_view cell = Cell(HerdColumn::kAnimalId);
  if (cell.size() == kAnimalIdLength && FarmAnimal::CheckIfAnimalIdIsValid(std::string(cell))) {
    return std::string(cell);
  }
  std::optional<std::string> restored = RestoreDroppedZeros(cell);
  if (restored) {
    Notice(HerdColumn::kAnimalId, "read as " + *restored + ", its leading zeros restored");
    return restored;
  }
  static_cast<void>(Refuse(HerdColumn::kAnimalId, std::string(kIdReason)));
  return std::nullopt;
}

std::optional<std::string> HerdRowReader::Name(HerdColumn column) const {
  const std::string_view cell = Cell(column);
  NameCell name = PlainName(cell);
  if (!name.notALetter.empty()) {
    static_cast<void>(Refuse(column,
                             "may hold only letters (a to z, with or without accents) "
                             "and spaces, not \"" +
                                 ShownValue(name.notALetter) + "\""));
    return std::nullopt;
  }
  if (name.plain != cell) {
    Notice(column, "read as " + ShownValue(name.plain) + ", without accents");
  }
  return std::move(name.plain);
}

std::optional<std::string> HerdRowReader::Date(HerdColumn column) const {
  DateCell date = ReadDateCell(Cell(column));
  const bool inCalendar = CalendarDay(date.date).has_value();
  switch (date.verdict) {
    case DateVerdict::kAsIs:
      if (!inCalendar) {
        Notice(column, "is not a day of the calendar; kept as it is, as typed entry keeps it");
      }
      return std::move(date.date);
    case DateVerdict::kConverted:
      Notice(column,
             "read as " + date.date + (inCalendar ? "" : ", which is not a day of the calendar"));
      return std::move(date.date);
    case DateVerdict::kMonthFirst: {
      bool& shown = column == HerdColumn::kBoughtDate ? dateColumns_.boughtMonthFirst
                                                      : dateColumns_.soldMonthFirst;
      if (!shown) {
        shown = true;
        static_cast<void>(Refuse(
            column, "shows that the column holds dates month first (" +
                        std::to_string(date.notAMonth) +
                        " is no month); this program reads dates day first: give the column a "
                        "day-first date format such as dd/mm/yyyy and save the file again"));
      }
      return std::nullopt;
    }
    case DateVerdict::kYearOutOfRange:
      static_cast<void>(Refuse(column, std::string(kYearReason)));
      return std::nullopt;
    case DateVerdict::kNotADate: break;
  }
  static_cast<void>(Refuse(column, std::string(kDateReason)));
  return std::nullopt;
}

void HerdRowReader::NoticeSaleBeforePurchase(const std::string& bought,
                                             const std::string& sold) const {
  const std::optional<int> days = DaysBetween(bought, sold);
  if (days && *days < 0) {
    Notice(HerdColumn::kSoldDate, "is before the Bought date " + bought + "; kept as it is");
  }
}

std::optional<std::string> HerdRowReader::Sex() const {
  const std::string_view cell = Cell(HerdColumn::kSex);
  if (cell.size() == 1 && FarmAnimal::CheckIfSexIsValid(std::string(cell))) {
    return std::string(cell);
  }
  std::optional<std::string> sex = ReadSexCell(cell);
  if (sex) {
    Notice(HerdColumn::kSex, "read as " + *sex);
    return sex;
  }
  static_cast<void>(Refuse(HerdColumn::kSex, std::string(kSexReason)));
  return std::nullopt;
}

std::optional<UnitCell> HerdRowReader::WithoutUnit(HerdColumn column) const {
  if (Cell(column).size() > kLongestNumberCell) {
    static_cast<void>(Refuse(
        column,
        std::string(QuantityOf(column) == Quantity::kPricePerKg ? kPriceReason : kWholeReason)));
    return std::nullopt;
  }
  UnitCell cell = DropUnit(Cell(column), QuantityOf(column));
  switch (cell.problem) {
    case UnitCell::Problem::kNotEuros:
      static_cast<void>(Refuse(column, std::string(kNotEurosReason)));
      return std::nullopt;
    case UnitCell::Problem::kNotKilograms:
      static_cast<void>(Refuse(column, std::string(kNotKilogramsReason)));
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

void HerdRowReader::NoticeUnit(HerdColumn column, const UnitCell& cell,
                               const std::string& readAs) const {
  if (!cell.unit.empty()) {
    Notice(column, "read as " + readAs + ", \"" + ShownValue(cell.unit) + "\" dropped");
  }
}

std::optional<int> HerdRowReader::Whole(HerdColumn column) const {
  const std::optional<UnitCell> cell = WithoutUnit(column);
  if (!cell) {
    return std::nullopt;
  }
  const std::string& text = cell->number;
  const WholeNumber number = ParseWholeNumber(text);
  switch (number.verdict) {
    case WholeNumberVerdict::kNumber:
      NoticeUnit(column, *cell, std::to_string(number.value));
      return number.value;
    case WholeNumberVerdict::kTooLarge:
      static_cast<void>(Refuse(column, std::string(kTooLargeReason)));
      break;
    case WholeNumberVerdict::kNotWhole:
      if (const std::optional<std::string> plain =
              WithoutThousandsSeparators(text, header_.DecimalComma(), true)) {
        static_cast<void>(
            Refuse(column, "must be written without thousands separators, as " + *plain));
      } else {
        static_cast<void>(Refuse(column, std::string(kWholeReason)));
      }
      break;
  }
  return std::nullopt;
}

std::optional<float> HerdRowReader::Price(HerdColumn column) const {
  const std::optional<UnitCell> cell = WithoutUnit(column);
  if (!cell) {
    return std::nullopt;
  }
  const std::string& text = cell->number;
  std::optional<float> price = ParsePrice(text, header_.DecimalComma());
  if (price) {
    NoticeUnit(column, *cell, FormatPrice(*price));
    return price;
  }
  if (const std::optional<std::string> plain =
          WithoutThousandsSeparators(text, header_.DecimalComma(), false)) {
    static_cast<void>(Refuse(column, "must be written without thousands separators, as " + *plain));
  } else {
    static_cast<void>(
        Refuse(column, std::string(header_.DecimalComma() ? kPriceOrCommaReason : kPriceReason)));
  }
  return std::nullopt;
}

bool HerdRowReader::AnySaleCellFilled() const {
  return std::ranges::any_of(kSaleColumns,
                             [this](HerdColumn column) { return !Cell(column).empty(); });
}

// All four sale details, or none: a record either has them all or is an unsold one.
bool HerdRowReader::ReadSale(FarmAnimal& record) const {
  if (!AnySaleCellFilled()) {
    return CheckUnsold();
  }
  SaleDetails sale;
  // Every cell is checked, so that every refused one is reported.
  const bool weightRead = ReadSaleCell(HerdColumn::kWeightOut, sale);
  const bool priceRead = ReadSaleCell(HerdColumn::kPricePerKg, sale);
  const bool dateRead = ReadSaleCell(HerdColumn::kSoldDate, sale);
  const bool processingRead = ReadSaleCell(HerdColumn::kProcessingCost, sale);
  const bool soldCellRight = CheckSoldCell(true);
  if (!weightRead || !priceRead || !GrossSalePrice(sale.weightOut, sale.price, sale.gross) ||
      !dateRead || !processingRead || !soldCellRight) {
    return false;
  }
  record.setSellDate(false, sale.soldDate);
  record.setOutWeight(false, sale.weightOut);
  record.setRetailPricePerkg(false, sale.price);
  record.setAvCostProcess(false, sale.processing);
  record.setGrossSaleprice(false, sale.gross);
  record.setSoldFlag(1);  // after the sell date, which clears it
  return true;
}

bool HerdRowReader::ReadSaleCell(HerdColumn column, SaleDetails& sale) const {
  if (Cell(column).empty()) {
    return Refuse(column, std::string(kSaleCellEmpty));
  }
  switch (column) {
    case HerdColumn::kSoldDate: return Take(Date(column), sale.soldDate);
    case HerdColumn::kWeightOut: return Take(Whole(column), sale.weightOut);
    case HerdColumn::kPricePerKg: return Take(Price(column), sale.price);
    default: return Take(Whole(column), sale.processing);
  }
}

bool HerdRowReader::CheckUnsold() const {
  const std::string_view gross = Cell(HerdColumn::kGrossSalePrice);
  const std::optional<float> grossValue =
      gross.size() > kLongestNumberCell ? std::nullopt : ParsePrice(gross, header_.DecimalComma());
  const bool grossRight =
      gross.empty() || (grossValue && *grossValue == 0.0F) ||
      Refuse(HerdColumn::kGrossSalePrice, "must be empty, as the row has no sale details");
  return CheckSoldCell(false) && grossRight;
}

bool HerdRowReader::GrossSalePrice(int weightOut, float pricePerKg, float& gross) const {
  const float derived = FarmAnimal::DeriveGrossSalePrice(weightOut, pricePerKg);
  if (!std::isfinite(derived)) {
    return Refuse(HerdColumn::kPricePerKg,
                  "gives a gross sale price (Weight out x Price per kg) too large to keep");
  }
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

bool HerdRowReader::RefuseDisagreement(int weightOut, float pricePerKg, float given,
                                       float derived) const {
  constexpr float kThousand = 1000.0F;
  const std::string product = "Weight out " + std::to_string(weightOut) + " x Price per kg " +
                              PlainDecimal(pricePerKg) + " = " + PlainDecimal(derived);
  const std::string givenText = "the Gross sale price is " + PlainDecimal(given);
  if (Agrees(given, FarmAnimal::DeriveGrossSalePrice(weightOut, pricePerKg / kThousand))) {
    return Refuse(HerdColumn::kPricePerKg,
                  "is likely 1000 times too large: " + product + ", but " + givenText + ", which " +
                      PlainDecimal(pricePerKg / kThousand) +
                      " gives; was the price read with the dot as a thousands separator?");
  }
  if (RoundedAsShown(HerdColumn::kGrossSalePrice, given, derived)) {
    return Refuse(HerdColumn::kGrossSalePrice,
                  "is likely rounded: " + product +
                      "; format the column to show every decimal and save the file again");
  }
  if (weightOut != 0) {
    const double perKg = static_cast<double>(given) / weightOut;
    if (RoundedAsShown(HerdColumn::kPricePerKg, pricePerKg, perKg)) {
      return Refuse(HerdColumn::kPricePerKg,
                    "is likely rounded: " + product + ", but " + givenText + ", which a price of " +
                        PlainDecimal(perKg) +
                        " gives; format the column to show every decimal and save the file again");
    }
  }
  if (Agrees(given / kThousand, derived) || Agrees(given * kThousand, derived)) {
    return Refuse(HerdColumn::kGrossSalePrice,
                  "is likely 1000 times too " + std::string(given > derived ? "large" : "small") +
                      ": " + product + "; was its " +
                      (given > derived ? "decimal point read as a thousands separator?"
                                       : "thousands separator read as a decimal point?"));
  }
  return Refuse(HerdColumn::kGrossSalePrice,
                "does not match " + product + "; correct whichever of the three is wrong");
}

bool HerdRowReader::RoundedAsShown(HerdColumn column, double shown, double exact) const {
  const std::optional<int> decimals =
      ShownDecimals(DropUnit(Cell(column), QuantityOf(column)).number);
  constexpr double kHalf = 0.5;
  constexpr double kFloatSlack = 1e-6;
  return decimals && std::abs(shown - exact) <=
                         (kHalf * std::pow(10.0, -*decimals)) + (kFloatSlack * std::abs(exact));
}

bool HerdRowReader::CheckSoldCell(bool sold) const {
  const std::string_view cell = Cell(HerdColumn::kSold);
  if (cell.empty() || cell == (sold ? "1" : "0")) {
    return true;
  }
  return Refuse(HerdColumn::kSold, sold ? "must be 1 or empty, as the row has sale details"
                                        : "must be 0 or empty, as the row has no sale details");
}
