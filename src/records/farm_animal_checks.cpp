#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "records/farm_animal.h"
#include "records/herd_rules.h"
#include "text/characters.h"

namespace {

bool IsOneOf(char c, std::string_view allowed) {
  return allowed.find(c) != std::string_view::npos;
}

constexpr std::size_t kDateLength = 8;
constexpr std::size_t kYearLength = 3;

}  // namespace

bool FarmAnimal::CheckIfAnimalIdIsValid(const std::string& AnimalId) {
  return AnimalId.size() == kAnimalIdLength && std::ranges::all_of(AnimalId, IsDigit);
}

bool FarmAnimal::CheckIfStringIsValid(const std::string& name) {
  return std::ranges::all_of(name, [](char c) { return IsLetter(c) || c == ' '; });
}

// "##/##/##": day 00-31, month 00-12, any two-digit year; tested by position, not by calendar.
bool FarmAnimal::CheckIfDateIsValid(const std::string& Date) {
  if (Date.size() != kDateLength || Date[2] != '/' || Date[5] != '/') {
    return false;
  }
  const bool dayOk =
      IsOneOf(Date[0], "0123") && IsDigit(Date[1]) && (Date[0] != '3' || IsOneOf(Date[1], "01"));
  const bool monthOk =
      IsOneOf(Date[3], "01") && IsDigit(Date[4]) && (Date[3] != '1' || IsOneOf(Date[4], "012"));
  return dayOk && monthOk && IsDigit(Date[6]) && IsDigit(Date[7]);
}

bool FarmAnimal::CheckIfSexIsValid(const std::string& Sex) {
  return Sex == "m" || Sex == "f";
}

bool FarmAnimal::IsSaleYearKey(std::string_view Year) {
  return Year.size() == kYearLength && Year[0] == '/' && IsDigit(Year[1]) && IsDigit(Year[2]);
}
