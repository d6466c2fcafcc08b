#include "exchange/herd_row.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "exchange/herd_values.h"

namespace {

constexpr std::string_view kIdReason =
    "must be 12 digits; in a spreadsheet, format the column as Text so that every digit is kept";
constexpr std::string_view kNameReason = "must hold only letters and spaces";
constexpr std::string_view kDateReason =
    "must be a date dd/mm/yy; in a spreadsheet, format the column as Text and type the date as "
    "dd/mm/yy";
constexpr std::string_view kSexReason = "must be m or f";
constexpr std::string_view kWholeReason =
    "must be a whole number, without a decimal point or thousands separator";
constexpr std::string_view kTooLargeReason =
    "must be a whole number from -2147483648 to 2147483647";
constexpr std::string_view kPriceReason = "must be a number such as 3.85";
constexpr std::string_view kPriceOrCommaReason = "must be a number such as 3.85 or 3,85";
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

}  // namespace

HerdRowReader::HerdRowReader(const CsvRow& row, const ColumnPlaces& places, char separator,
                             HerdImport& findings)
    : row_(row), places_(places), decimalComma_(separator == ';'), findings_(findings) {}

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
  return record;
}

const std::string& HerdRowReader::Cell(HerdColumn column) const {
  static const std::string kEmpty;
  const std::size_t place = places_.at(static_cast<std::size_t>(column));
  return place < row_.cells.size() ? row_.cells[place] : kEmpty;
}

bool HerdRowReader::Refuse(HerdColumn column, std::string reason) const {
  findings_.refusals.push_back(
      {row_.number, std::string(ColumnName(column)), Cell(column), std::move(reason)});
  return false;
}

void HerdRowReader::Notice(HerdColumn column, std::string readAs) const {
  findings_.notices.push_back(
      {row_.number, std::string(ColumnName(column)), Cell(column), std::move(readAs)});
}

std::optional<std::string> HerdRowReader::AnimalId() const {
  const std::string& cell = Cell(HerdColumn::kAnimalId);
  if (FarmAnimal::CheckIfAnimalIdIsValid(cell)) {
    return cell;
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
  const std::string& cell = Cell(column);
  if (FarmAnimal::CheckIfStringIsValid(cell)) {
    return cell;
  }
  static_cast<void>(Refuse(column, std::string(kNameReason)));
  return std::nullopt;
}

std::optional<std::string> HerdRowReader::Date(HerdColumn column) const {
  const std::string& cell = Cell(column);
  if (FarmAnimal::CheckIfDateIsValid(cell)) {
    return cell;
  }
  std::optional<std::string> restored = RestoreIsoDate(cell);
  if (restored) {
    Notice(column, "read as " + *restored);
    return restored;
  }
  static_cast<void>(Refuse(column, std::string(kDateReason)));
  return std::nullopt;
}

std::optional<std::string> HerdRowReader::Sex() const {
  const std::string& cell = Cell(HerdColumn::kSex);
  if (FarmAnimal::CheckIfSexIsValid(cell)) {
    return cell;
  }
  static_cast<void>(Refuse(HerdColumn::kSex, std::string(kSexReason)));
  return std::nullopt;
}

std::optional<int> HerdRowReader::Whole(HerdColumn column) const {
  const WholeNumber number = ParseWholeNumber(Cell(column));
  switch (number.verdict) {
    case WholeNumberVerdict::kNumber: return number.value;
    case WholeNumberVerdict::kTooLarge:
      static_cast<void>(Refuse(column, std::string(kTooLargeReason)));
      break;
    case WholeNumberVerdict::kNotWhole:
      static_cast<void>(Refuse(column, std::string(kWholeReason)));
      break;
  }
  return std::nullopt;
}

std::optional<float> HerdRowReader::Price(HerdColumn column) const {
  std::optional<float> price = ParsePrice(Cell(column), decimalComma_);
  if (!price) {
    static_cast<void>(
        Refuse(column, std::string(decimalComma_ ? kPriceOrCommaReason : kPriceReason)));
  }
  return price;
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
  const std::string& gross = Cell(HerdColumn::kGrossSalePrice);
  const std::optional<float> grossValue = ParsePrice(gross, decimalComma_);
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
    return Refuse(HerdColumn::kGrossSalePrice,
                  "does not match Weight out x Price per kg, which is " + FormatPrice(derived));
  }
  gross = *given;  // within what the file keeps, so that its text stays as it was
  return true;
}

bool HerdRowReader::CheckSoldCell(bool sold) const {
  const std::string& cell = Cell(HerdColumn::kSold);
  if (cell.empty() || cell == (sold ? "1" : "0")) {
    return true;
  }
  return Refuse(HerdColumn::kSold, sold ? "must be 1 or empty, as the row has sale details"
                                        : "must be 0 or empty, as the row has no sale details");
}
