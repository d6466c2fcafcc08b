#pragma once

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

// One field of a record: its name, what it holds, and how it is got and stored. Only the getter
// and setter of its kind are set (text for words and lines); a setter stores the value as it is
// given, without asking at the console.
struct FieldRow {
  RecordField field;
  std::string_view name;  // the field's column in a herd list, and its name in messages
  FieldKind kind;
  bool saleDetail = false;  // one of the sale details, which an unsold animal does not have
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
             .kind = FieldKind::kWord,
             .text = &FarmAnimal::getAnimalid,
             .setText = [](FarmAnimal& r, std::string v) { r.setAnimalid(false, std::move(v)); }},
    FieldRow{
        .field = RecordField::kSupplier,
        .name = "Supplier",
        .kind = FieldKind::kLine,
        .text = &FarmAnimal::getSupplierName,
        .setText = [](FarmAnimal& r, std::string v) { r.setSupplierName(false, std::move(v)); }},
    FieldRow{.field = RecordField::kBoughtDate,
             .name = "Bought date",
             .kind = FieldKind::kWord,
             .text = &FarmAnimal::getBoughtDate,
             .setText = [](FarmAnimal& r, std::string v) { r.setBoughtDate(false, std::move(v)); }},
    FieldRow{.field = RecordField::kBreed,
             .name = "Breed",
             .kind = FieldKind::kLine,
             .text = &FarmAnimal::getBreed,
             .setText = [](FarmAnimal& r, std::string v) { r.setBreed(false, std::move(v)); }},
    FieldRow{.field = RecordField::kSex,
             .name = "Sex",
             .kind = FieldKind::kWord,
             .text = &FarmAnimal::getSex,
             .setText = [](FarmAnimal& r, std::string v) { r.setSex(false, std::move(v)); }},
    FieldRow{.field = RecordField::kCost,
             .name = "Cost",
             .kind = FieldKind::kWhole,
             .whole = &FarmAnimal::getCost,
             .setWhole = [](FarmAnimal& r, int v) { r.setCost(false, v); }},
    FieldRow{.field = RecordField::kWeightIn,
             .name = "Weight in",
             .kind = FieldKind::kWhole,
             .whole = &FarmAnimal::getInWeight,
             .setWhole = [](FarmAnimal& r, int v) { r.setInWeight(false, v); }},
    FieldRow{.field = RecordField::kProcessingCost,
             .name = "Processing cost",
             .kind = FieldKind::kWhole,
             .saleDetail = true,
             .whole = &FarmAnimal::getAvCostProcess,
             .setWhole = [](FarmAnimal& r, int v) { r.setAvCostProcess(false, v); }},
    FieldRow{.field = RecordField::kPricePerKg,
             .name = "Price per kg",
             .kind = FieldKind::kDecimal,
             .saleDetail = true,
             .decimal = &FarmAnimal::getRetailPricePerkg,
             .setDecimal = [](FarmAnimal& r, float v) { r.setRetailPricePerkg(false, v); }},
    FieldRow{.field = RecordField::kSoldDate,
             .name = "Sold date",
             .kind = FieldKind::kWord,
             .saleDetail = true,
             .text = &FarmAnimal::getSellDate,
             .setText = [](FarmAnimal& r, std::string v) { r.setSellDate(false, std::move(v)); }},
    FieldRow{.field = RecordField::kSold,
             .name = "Sold",
             .kind = FieldKind::kWhole,
             .whole = &FarmAnimal::getSoldFlag,
             .setWhole = [](FarmAnimal& r, int v) { r.setSoldFlag(v); }},
    FieldRow{.field = RecordField::kWeightOut,
             .name = "Weight out",
             .kind = FieldKind::kWhole,
             .saleDetail = true,
             .whole = &FarmAnimal::getOutWeight,
             .setWhole = [](FarmAnimal& r, int v) { r.setOutWeight(false, v); }},
    FieldRow{.field = RecordField::kGrossSalePrice,
             .name = "Gross sale price",
             .kind = FieldKind::kDecimal,
             .saleDetail = true,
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
