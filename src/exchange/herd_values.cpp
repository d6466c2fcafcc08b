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
#include "records/number_text.h"

namespace {

constexpr std::size_t kAnimalIdDigits = 12;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool AllDigits(std::string_view text) {
  return !text.empty() && std::ranges::all_of(text, IsDigit);
}

// Digits with at most one decimal mark among them, then an optional exponent; at least one digit
// before the exponent.
bool IsDecimalNumber(std::string_view text) {
  if (!text.empty() && text.front() == '-') {
    text.remove_prefix(1);
  }
  const std::size_t exponent = text.find_first_of("eE");
  std::string_view mantissa = text.substr(0, exponent);
  const std::size_t mark = mantissa.find('.');
  const std::string_view whole = mantissa.substr(0, mark);
  const std::string_view fraction =
      mark == std::string_view::npos ? std::string_view() : mantissa.substr(mark + 1);
  const bool mantissaOk = (!whole.empty() || !fraction.empty()) &&
                          (whole.empty() || AllDigits(whole)) &&
                          (fraction.empty() || AllDigits(fraction));
  if (!mantissaOk || exponent == std::string_view::npos) {
    return mantissaOk;
  }
  std::string_view power = text.substr(exponent + 1);
  if (!power.empty() && (power.front() == '+' || power.front() == '-')) {
    power.remove_prefix(1);
  }
  return AllDigits(power);
}

}  // namespace

std::string FormatPrice(float value) {
  std::string text;
  AppendNumber(text, value);
  return text;
}

WholeNumber ParseWholeNumber(std::string_view text) {
  const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
  if (!AllDigits(digits)) {
    return {};
  }
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), std::to_address(text.end()), value);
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
  if (!IsDecimalNumber(number)) {
    return std::nullopt;
  }
  float value = 0.0F;
  const auto [end, error] = std::from_chars(number.data(), std::to_address(number.end()), value);
  if (error != std::errc() || end != std::to_address(number.end()) || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::string> RestoreDroppedZeros(std::string_view id) {
  if (!AllDigits(id) || id.size() >= kAnimalIdDigits) {
    return std::nullopt;
  }
  return std::string(kAnimalIdDigits - id.size(), '0').append(id);
}

std::optional<std::string> RestoreIsoDate(std::string_view date) {
  constexpr std::size_t kIsoLength = 10;
  if (date.size() != kIsoLength || date[4] != '-' || date[7] != '-' ||
      !AllDigits(date.substr(0, 4)) || !AllDigits(date.substr(5, 2)) ||
      !AllDigits(date.substr(8, 2))) {
    return std::nullopt;
  }
  std::string restored = std::string(date.substr(8, 2)) + '/' + std::string(date.substr(5, 2)) +
                         '/' + std::string(date.substr(2, 2));
  if (!FarmAnimal::CheckIfDateIsValid(restored)) {
    return std::nullopt;
  }
  return restored;
}
