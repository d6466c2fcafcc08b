#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "records/farm_animal.h"
#include "text/number_text.h"

// The fields of a record, in the order in which a herd data file holds them and a herd list in a
// spreadsheet shows them.
enum class RecordField : std::size_t {
  kAnimalId,
  kSupplier,
  kBoughtDate,
  kBreed,
  kSex,
  kCost,
  kWeightIn,
  kProcessingCost,
  kPricePerKg,
  kSoldDate,
  kSold,
  kWeightOut,
  kGrossSalePrice,
};

// What a field holds, and so how its line of a herd data file is written and read.
enum class FieldKind {
  kWord,     // text without blanks, read up to the next blank or line end
  kLine,     // text that may hold blanks, read as the whole line
  kWhole,    // an int, in plain decimal
  kDecimal,  // a float, with six significant digits
};

constexpr bool IsText(FieldKind kind) {
  return kind == FieldKind::kWord || kind == FieldKind::kLine;
}

// What a field's value is, and so how a cell of a herd list is read as one.
enum class FieldValue {
  kAnimalId,  // kAnimalIdLength digits
  kName,      // letters and spaces
  kDate,      // dd/mm/yy
  kSex,       // m or f
  kAmount,    // a number of its Quantity
  kSoldFlag,  // 1 for an animal sold, 0 otherwise
};

// What an amount counts: whole kilograms, whole euros, or euros per kilogram; kNone for a field
// that is no amount.
enum class Quantity { kNone, kWeight, kMoney, kPricePerKg };

// One field of a record: its headings, what it holds, and how it is got and stored. Only the
// getter and setter of its kind are set (text for words and lines); a setter stores the value as
// it is given, without asking at the console.
struct FieldRow {
  RecordField field;
  std::string_view name;         // its column in a herd list, and its name in messages
  std::string_view pageHeading;  // its column in the tables of the report page
  FieldKind kind;
  FieldValue value;
  Quantity quantity = Quantity::kNone;
  bool saleDetail = false;    // one of the sale details, which an unsold animal does not have
  bool mayBeMissing = false;  // derived from other fields, so that a herd list may leave it out
  const std::string& (FarmAnimal::*text)() const = nullptr;
  void (*setText)(FarmAnimal&, std::string) = nullptr;
  int (FarmAnimal::*whole)() const = nullptr;
  void (*setWhole)(FarmAnimal&, int) = nullptr;
  float (FarmAnimal::*decimal)() const = nullptr;
  void (*setDecimal)(FarmAnimal&, float) = nullptr;
};

// The one list of a record's fields. A new field is a row here, in the place of its enumerator.
inline constexpr std::array kRecordFields = {
    FieldRow{.field = RecordField::kAnimalId,
             .name = "Animal ID",
             .pageHeading = "Animal ID",
             .kind = FieldKind::kWord,
             .value = FieldValue::kAnimalId,
             .text = &FarmAnimal::getAnimalid,
             .setText = [](FarmAnimal& r, std::string v) { r.setAnimalid(false, std::move(v)); }},
    FieldRow{
        .field = RecordField::kSupplier,
        .name = "Supplier",
        .pageHeading = "Supplier",
        .kind = FieldKind::kLine,
        .value = FieldValue::kName,
        .text = &FarmAnimal::getSupplierName,
        .setText = [](FarmAnimal& r, std::string v) { r.setSupplierName(false, std::move(v)); }},
    FieldRow{.field = RecordField::kBoughtDate,
             .name = "Bought date",
             .pageHeading = "Bought",
             .kind = FieldKind::kWord,
             .value = FieldValue::kDate,
             .text = &FarmAnimal::getBoughtDate,
             .setText = [](FarmAnimal& r, std::string v) { r.setBoughtDate(false, std::move(v)); }},
    FieldRow{.field = RecordField::kBreed,
             .name = "Breed",
             .pageHeading = "Breed",
             .kind = FieldKind::kLine,
             .value = FieldValue::kName,
             .text = &FarmAnimal::getBreed,
             .setText = [](FarmAnimal& r, std::string v) { r.setBreed(false, std::move(v)); }},
    FieldRow{.field = RecordField::kSex,
             .name = "Sex",
             .pageHeading = "Sex",
             .kind = FieldKind::kWord,
             .value = FieldValue::kSex,
             .text = &FarmAnimal::getSex,
             .setText = [](FarmAnimal& r, std::string v) { r.setSex(false, std::move(v)); }},
    FieldRow{.field = RecordField::kCost,
             .name = "Cost",
             .pageHeading = "Cost",
             .kind = FieldKind::kWhole,
             .value = FieldValue::kAmount,
             .quantity = Quantity::kMoney,
             .whole = &FarmAnimal::getCost,
             .setWhole = [](FarmAnimal& r, int v) { r.setCost(false, v); }},
    FieldRow{.field = RecordField::kWeightIn,
             .name = "Weight in",
             .pageHeading = "Weight in",
             .kind = FieldKind::kWhole,
             .value = FieldValue::kAmount,
             .quantity = Quantity::kWeight,
             .whole = &FarmAnimal::getInWeight,
             .setWhole = [](FarmAnimal& r, int v) { r.setInWeight(false, v); }},
    FieldRow{.field = RecordField::kProcessingCost,
             .name = "Processing cost",
             .pageHeading = "Processing cost",
             .kind = FieldKind::kWhole,
             .value = FieldValue::kAmount,
             .quantity = Quantity::kMoney,
             .saleDetail = true,
             .whole = &FarmAnimal::getAvCostProcess,
             .setWhole = [](FarmAnimal& r, int v) { r.setAvCostProcess(false, v); }},
    FieldRow{.field = RecordField::kPricePerKg,
             .name = "Price per kg",
             .pageHeading = "Price per kg",
             .kind = FieldKind::kDecimal,
             .value = FieldValue::kAmount,
             .quantity = Quantity::kPricePerKg,
             .saleDetail = true,
             .decimal = &FarmAnimal::getRetailPricePerkg,
             .setDecimal = [](FarmAnimal& r, float v) { r.setRetailPricePerkg(false, v); }},
    FieldRow{.field = RecordField::kSoldDate,
             .name = "Sold date",
             .pageHeading = "Sold",
             .kind = FieldKind::kWord,
             .value = FieldValue::kDate,
             .saleDetail = true,
             .text = &FarmAnimal::getSellDate,
             .setText = [](FarmAnimal& r, std::string v) { r.setSellDate(false, std::move(v)); }},
    FieldRow{.field = RecordField::kSold,
             .name = "Sold",
             .pageHeading = "Sold flag",
             .kind = FieldKind::kWhole,
             .value = FieldValue::kSoldFlag,
             .mayBeMissing = true,
             .whole = &FarmAnimal::getSoldFlag,
             .setWhole = [](FarmAnimal& r, int v) { r.setSoldFlag(v); }},
    FieldRow{.field = RecordField::kWeightOut,
             .name = "Weight out",
             .pageHeading = "Weight out",
             .kind = FieldKind::kWhole,
             .value = FieldValue::kAmount,
             .quantity = Quantity::kWeight,
             .saleDetail = true,
             .whole = &FarmAnimal::getOutWeight,
             .setWhole = [](FarmAnimal& r, int v) { r.setOutWeight(false, v); }},
    FieldRow{.field = RecordField::kGrossSalePrice,
             .name = "Gross sale price",
             .pageHeading = "Gross sale price",
             .kind = FieldKind::kDecimal,
             .value = FieldValue::kAmount,
             .quantity = Quantity::kMoney,
             .saleDetail = true,
             .mayBeMissing = true,
             .decimal = &FarmAnimal::getGrossSaleprice,
             .setDecimal = [](FarmAnimal& r, float v) { r.setGrossSaleprice(false, v); }},
};

constexpr const FieldRow& FieldOf(RecordField field) {
  return kRecordFields.at(static_cast<std::size_t>(field));
}

constexpr bool EachRowInThePlaceOfItsField() {
  for (std::size_t place = 0; place < kRecordFields.size(); ++place) {
    if (static_cast<std::size_t>(kRecordFields.at(place).field) != place) {
      return false;
    }
  }
  return true;
}
static_assert(EachRowInThePlaceOfItsField(), "the rows stand in the order of RecordField");

// An amount alone counts something; text is read as words or lines, numbers as numbers.
constexpr bool ValueFitsKind(const FieldRow& row) {
  const bool isText = row.value == FieldValue::kAnimalId || row.value == FieldValue::kName ||
                      row.value == FieldValue::kDate || row.value == FieldValue::kSex;
  return (row.value == FieldValue::kAmount) == (row.quantity != Quantity::kNone) &&
         isText == IsText(row.kind);
}
static_assert(std::ranges::all_of(kRecordFields, ValueFitsKind),
              "each field's value, quantity and kind agree");

// Readers store the fields in the order of the list, and storing the sold date clears the flag.
static_assert(RecordField::kSoldDate < RecordField::kSold,
              "the sold flag is stored after the sold date");

// Calls `visit` with each place 0 .. Count - 1 of a constexpr list in order, as a
// std::integral_constant<std::size_t, ...>: the entry at that place is then a constant wherever it
// is used, and the functions it names are called directly.
template <std::size_t Count, typename Visit>
constexpr void ForEachPlace(const Visit& visit) {
  const auto visitEach = [&visit]<std::size_t... Place>(std::index_sequence<Place...>) {
    (visit(std::integral_constant<std::size_t, Place>{}), ...);
  };
  visitEach(std::make_index_sequence<Count>{});
}

// Calls `visit` with each field in order, as a std::integral_constant<RecordField, ...>.
template <typename Visit>
constexpr void ForEachField(const Visit& visit) {
  ForEachPlace<kRecordFields.size()>([&visit](auto place) {
    visit(std::integral_constant<RecordField, static_cast<RecordField>(decltype(place)::value)>{});
  });
}

// The field's value as a herd data file writes it on its line: text as it is, a number as
// AppendNumber writes it.
template <RecordField Field>
void AppendFieldText(std::string& text, const FarmAnimal& record) {
  // Each accessor is taken into a constant of its own: only then is it called directly.
  constexpr const FieldRow& row = FieldOf(Field);
  if constexpr (IsText(row.kind)) {
    constexpr auto get = row.text;
    text += (record.*get)();
  } else if constexpr (row.kind == FieldKind::kWhole) {
    constexpr auto get = row.whole;
    AppendNumber(text, (record.*get)());
  } else {
    constexpr auto get = row.decimal;
    AppendNumber(text, (record.*get)());
  }
}

// The longest text AppendFieldText may write for this record's field.
template <RecordField Field>
std::size_t LongestFieldText(const FarmAnimal& record) {
  constexpr const FieldRow& row = FieldOf(Field);
  if constexpr (IsText(row.kind)) {
    constexpr auto get = row.text;
    return (record.*get)().size();
  } else {
    return kLongestNumberText;
  }
}
