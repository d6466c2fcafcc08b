/*
 * Converts single cells of a herd list between text and values, one cell per call and with no
 * shared state. The parsers take a cell whole or refuse it, and the two Restore functions rebuild
 * the herd's own form of an ID or date from a spreadsheet's.
 */
#include "exchange/herd_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "records/farm_animal.h"
#include "text/characters.h"
#include "text/number_text.h"

namespace {

constexpr std::size_t kAnimalIdDigits = 12;

bool AllDigits(std::string_view text) {
  return !text.empty() && std::ranges::all_of(text, IsDigit);
}

}  // namespace

std::string FormatPrice(float value) {
  std::string text;
  AppendNumber(text, value);
  return text;
}

WholeNumber ParseWholeNumber(std::string_view text) {
  const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
  // A lone "-" leaves no digits and is refused here, as is an empty cell.
  if (!AllDigits(digits)) {
    return {};
  }
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), std::to_address(text.end()), value);
  // The text is known to be digits after an optional minus, so range is the only failure left:
  // "2147483648" is too large, "-2147483648" still fits.
  if (error == std::errc::result_out_of_range) {
    return {WholeNumberVerdict::kTooLarge, 0};
  }
  return {WholeNumberVerdict::kNumber, value};
}

std::optional<float> ParsePrice(std::string_view text, bool decimalComma) {
  std::string number(text);
  if (decimalComma) {
    std::ranges::replace(number, ',', '.');
  }
  // The whole cell must be one number; "inf" and "nan" are read, then refused as not finite.
  float value = 0.0F;
  const auto [end, error] = std::from_chars(number.data(), std::to_address(number.end()), value);
  // The end check refuses leftovers: with a decimal comma "1,234,5" becomes "1.234.5", of which
  // only "1.234" is read.
  if (error != std::errc() || end != std::to_address(number.end()) || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::string> RestoreDroppedZeros(std::string_view id) {
  if (!AllDigits(id) || id.size() >= kAnimalIdDigits) {
    return std::nullopt;
  }
  // "12345" gets 7 zeros in front: "000000012345".
  return std::string(kAnimalIdDigits - id.size(), '0').append(id);
}

std::optional<std::string> RestoreIsoDate(std::string_view date) {
  constexpr std::size_t kIsoLength = 10;
  // The length is tested first, so the fixed positions below exist.
  if (date.size() != kIsoLength || date[4] != '-' || date[7] != '-' ||
      !AllDigits(date.substr(0, 4)) || !AllDigits(date.substr(5, 2)) ||
      !AllDigits(date.substr(8, 2))) {
    return std::nullopt;
  }
  // "2024-03-09" becomes "09/03/24".
  std::string restored = std::string(date.substr(8, 2)) + '/' + std::string(date.substr(5, 2)) +
                         '/' + std::string(date.substr(2, 2));
  if (!FarmAnimal::CheckIfDateIsValid(restored)) {
    return std::nullopt;
  }
  return restored;
}
