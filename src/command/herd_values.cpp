/*
 * Turns the text of single number cells into values and back, and repairs what spreadsheets do to
 * them. DropUnit splits a cell into number and unit and reports a unit that does not suit the
 * column; the number stays text, which ParsePrice or ParseDecimal can then read whole.
 * WithoutThousandsSeparators also gives text, with the decimal mark as written, so its result must
 * be parsed with the same decimalComma. The functions share no state, and report unreadable input
 * by an empty optional or a Problem.
 */
#include "command/herd_values.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "records/herd_rules.h"
#include "text/characters.h"
#include "text/number_text.h"

namespace {

bool AllDigits(std::string_view text) {
  return !text.empty() && std::ranges::all_of(text, IsDigit);
}

// Blanks a spreadsheet puts between a number and its unit or between groups of digits: a space,
// a no-break space and a narrow no-break space.
constexpr std::array<std::string_view, 3> kSpaces = {" ", "\xC2\xA0", "\xE2\x80\xAF"};

// Goes round until a pass removes nothing, because the kinds of blank can be mixed: a no-break
// space may stand behind a plain one.
std::string_view TrimSpaces(std::string_view text) {
  for (bool trimmed = true; trimmed;) {
    trimmed = false;
    for (const std::string_view space : kSpaces) {
      if (text.starts_with(space)) {
        text.remove_prefix(space.size()), trimmed = true;
      }
      if (text.ends_with(space)) {
        text.remove_suffix(space.size()), trimmed = true;
      }
    }
  }
  return text;
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view lowerCase) {
  return text.size() >= lowerCase.size() &&
         SameIgnoringCase(text.substr(text.size() - lowerCase.size()), lowerCase);
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view lowerCase) {
  return text.size() >= lowerCase.size() &&
         SameIgnoringCase(text.substr(0, lowerCase.size()), lowerCase);
}

constexpr std::string_view kEuro = "\xE2\x82\xAC";

// The units a cell may carry, longest first, and the quantities they belong to.
struct Unit {
  std::string_view text;  // in lower case
  Quantity quantity;
};
constexpr std::array kSuffixUnits = {Unit{"\xE2\x82\xAC/kg", Quantity::kPricePerKg},
                                     Unit{"eur/kg", Quantity::kPricePerKg},
                                     Unit{"/kg", Quantity::kPricePerKg},
                                     Unit{kEuro, Quantity::kMoney},
                                     Unit{"eur", Quantity::kMoney},
                                     Unit{"kgs", Quantity::kWeight},
                                     Unit{"kg", Quantity::kWeight},
                                     Unit{"lbs", Quantity::kNone},
                                     Unit{"lb", Quantity::kNone}};
constexpr std::array kPrefixUnits = {Unit{kEuro, Quantity::kMoney}, Unit{"eur", Quantity::kMoney}};

// An amount in euros may stand in a price-per-kg column, but not the other way round: "3.85 €/kg"
// in a money column is a wrong unit.
bool Fits(Quantity unit, Quantity column) {
  return unit == column || (column == Quantity::kPricePerKg && unit == Quantity::kMoney);
}

bool IsInOtherMoney(std::string_view cell) {
  // Adding 3 to the place, not subtracting it from the size, keeps the unsigned arithmetic from
  // wrapping on cells shorter than three bytes.
  for (std::size_t at = 0; at + 3 <= cell.size(); ++at) {
    const std::string_view three = cell.substr(at, 3);
    if (SameIgnoringCase(three, "gbp") || SameIgnoringCase(three, "usd")) {
      return true;
    }
  }
  return cell.find('$') != std::string_view::npos ||
         cell.find("\xC2\xA3") != std::string_view::npos;
}

// The cell split into sign, unit and number where it starts with a unit ("€5", "-€5").
bool SplitPrefixUnit(std::string_view cell, UnitCell& split) {
  // A minus before the unit is set aside and put back before the number, so "-€5" gives "-5" with
  // the unit "€".
  const bool minus = cell.starts_with('-');
  const std::string_view rest = minus ? cell.substr(1) : cell;
  for (const Unit& unit : kPrefixUnits) {
    if (StartsWithIgnoringCase(rest, unit.text)) {
      const std::string_view number = TrimSpaces(rest.substr(unit.text.size()));
      // Only the first character is checked here; whether the rest is a number is left to the
      // parser.
      if (number.empty() || (!IsDigit(number.front()) && number.front() != '-' &&
                             number.front() != '.' && number.front() != ',')) {
        return false;
      }
      split.number = std::string(minus ? "-" : "").append(number);
      split.unit = rest.substr(0, unit.text.size());
      return true;
    }
  }
  return false;
}

bool SplitSuffixUnit(std::string_view cell, UnitCell& split, Quantity& unitQuantity) {
  for (const Unit& unit : kSuffixUnits) {
    if (EndsWithIgnoringCase(cell, unit.text)) {
      const std::string_view number = TrimSpaces(cell.substr(0, cell.size() - unit.text.size()));
      // Without a digit before the unit, as in "kg" alone, nothing is split and DropUnit returns
      // the cell whole.
      if (number.empty() || !IsDigit(number.back())) {
        return false;
      }
      split.number = std::string(number);
      split.unit = cell.substr(cell.size() - unit.text.size());
      unitQuantity = unit.quantity;
      return true;
    }
  }
  return false;
}

// The digits of `text` from `at` up to the next character that is not one.
std::size_t DigitsFrom(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && IsDigit(text[end])) {
    ++end;
  }
  return end - at;
}

// The group separator at `at`, as written; empty where there is none.
std::string_view GroupSeparatorAt(std::string_view text, std::size_t at) {
  constexpr std::array<std::string_view, 7> kGroupSeparators = {
      ",", ".", " ", "'", "\xC2\xA0", "\xE2\x80\xAF", "\xE2\x80\x99"};
  for (const std::string_view separator : kGroupSeparators) {
    if (text.substr(at).starts_with(separator)) {
      return separator;
    }
  }
  return {};
}

// The whole text as one finite number of that type; "inf" and "nan" are read, then refused.
template <typename Number>
std::optional<Number> ParseNumber(std::string_view text, bool decimalComma) {
  // A copy, since the comma has to become the point that from_chars reads in every locale. Points
  // stay valid with decimalComma, but "1.234,5" becomes "1.234.5", where reading stops at the
  // second point and the text is refused.
  std::string number(text);
  if (decimalComma) {
    std::ranges::replace(number, ',', '.');
  }
  Number value = 0;
  const auto [end, error] = std::from_chars(number.data(), std::to_address(number.end()), value);
  // The end must be reached, or "12abc" would pass as 12. A number too large for the type comes
  // back as an error and is refused too.
  if (error != std::errc() || end != std::to_address(number.end()) || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::string FormatPrice(float value) {
  std::string text;
  AppendNumber(text, value);
  return text;
}

std::string PlainDecimal(double value) {
  constexpr int kSignificantDigits = 6;
  constexpr int kMostDecimals = 60;
  // The digits before the decimal point: 1990.45 has a logarithm of about 3.3, so 4, which leaves
  // 2 decimals. For 0.05 the result is -1, which gives 7 decimals, so that leading zeros do not
  // use up significant digits. Zero has no logarithm and counts as one digit.
  const int wholeDigits =
      value == 0.0 ? 1 : static_cast<int>(std::floor(std::log10(std::abs(value)))) + 1;
  const int decimals = std::clamp(kSignificantDigits - wholeDigits, 0, kMostDecimals);
  std::array<char, 128> buffer{};
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                          std::chars_format::fixed, decimals);
  // A number too long for the buffer gives an empty text.
  std::string text(buffer.data(), error == std::errc() ? end : buffer.data());
  // Zeros are stripped only behind a point: "1200.00" becomes "1200." and then "1200", while a
  // whole number printed without decimals keeps its own zeros.
  if (text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.ends_with('.')) {
      text.pop_back();
    }
  }
  // A negative zero prints as "-0.00000" and is stripped to "-0".
  return text == "-0" ? "0" : text;
}

std::optional<float> ParsePrice(std::string_view text, bool decimalComma) {
  return ParseNumber<float>(text, decimalComma);
}

std::optional<double> ParseDecimal(std::string_view text, bool decimalComma) {
  return ParseNumber<double>(text, decimalComma);
}

UnitCell DropUnit(std::string_view cell, Quantity quantity) {
  UnitCell split{std::string(cell), {}, UnitCell::Problem::kNone};
  // Tested before the units, so that "$3.85/kg" is reported as not in euros and not split at
  // "/kg".
  if (IsInOtherMoney(cell)) {
    split.problem = UnitCell::Problem::kNotEuros;
    return split;
  }
  // Stays kMoney when a prefix matched, as both prefix units are money; SplitSuffixUnit sets it
  // otherwise.
  Quantity unitQuantity = Quantity::kMoney;
  UnitCell found;
  if (!SplitPrefixUnit(cell, found) && !SplitSuffixUnit(cell, found, unitQuantity)) {
    return split;
  }
  if (unitQuantity == Quantity::kNone) {
    found.problem = UnitCell::Problem::kNotKilograms;
  } else if (!Fits(unitQuantity, quantity)) {
    found.problem = UnitCell::Problem::kWrongUnit;
  }
  return found;
}

std::optional<std::string> WithoutThousandsSeparators(std::string_view number, bool decimalComma,
                                                      bool whole) {
  const bool minus = number.starts_with('-');
  const std::string_view text = minus ? number.substr(1) : number;
  std::size_t at = DigitsFrom(text, 0);
  // The first group has one to three digits, so "1050,000" is not taken as grouped.
  if (at == 0 || at > 3) {
    return std::nullopt;
  }
  std::string digits(text.substr(0, at));
  // The first separator found is the only one accepted for later groups. In "1.234,5" with a
  // decimal comma it is the point: "234" joins the "1", the loop stops at the comma, and ",5" is
  // left as decimals.
  const std::string_view separator = GroupSeparatorAt(text, at);
  int groups = 0;
  while (!separator.empty() && text.substr(at).starts_with(separator) &&
         DigitsFrom(text, at + separator.size()) == 3) {
    digits.append(text.substr(at + separator.size(), 3));
    at += separator.size() + 3;
    ++groups;
  }
  std::string_view decimals = text.substr(at);
  const bool hasDecimals = !decimals.empty();
  if (hasDecimals) {
    const char mark = decimals.front();
    const bool isDecimalMark = mark == '.' || (mark == ',' && decimalComma);
    const std::size_t decimalDigits = DigitsFrom(decimals, 1);
    // The rest must be a decimal mark other than the separator, then digits up to the end.
    // "1,0500" fails here: four digits follow the comma, so the loop took no group.
    if (whole || !isDecimalMark || std::string_view(&mark, 1) == separator || decimalDigits == 0 ||
        decimalDigits + 1 != decimals.size()) {
      return std::nullopt;
    }
  }
  if (groups == 0) {
    return std::nullopt;
  }
  const bool couldBeDecimalMark = separator == "." || (separator == "," && decimalComma);
  // A single group behind a possible decimal mark is ambiguous: 3.995 may be a price or 3995. A
  // second group, as in 1.234.567, or decimals after the group settle it, and so does `whole`.
  if (!whole && groups == 1 && !hasDecimals && couldBeDecimalMark) {
    return std::nullopt;
  }
  return std::string(minus ? "-" : "") + digits + std::string(decimals);
}

std::optional<std::string> RestoreDroppedZeros(std::string_view id) {
  // An ID of full length has lost no zeros and gives none, like an empty cell or one with any
  // other character.
  if (!AllDigits(id) || id.size() >= kAnimalIdLength) {
    return std::nullopt;
  }
  return AnimalIdWithZeros(id);
}
