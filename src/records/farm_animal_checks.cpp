/*
 * Yes-or-no tests of typed text, handed to the prompt loop by the setters that ask for it; none
 * prints or changes a record.
 */
#include <algorithm>
#include <string>

#include "records/farm_animal.h"
#include "records/herd_dates.h"
#include "records/herd_rules.h"
#include "text/characters.h"

bool FarmAnimal::CheckIfAnimalIdIsValid(const std::string& AnimalId) {
  return AnimalId.size() == kAnimalIdLength && std::ranges::all_of(AnimalId, IsDigit);
}

// An empty line passes, since all_of holds for no characters.
bool FarmAnimal::CheckIfStringIsValid(const std::string& name) {
  return std::ranges::all_of(name, [](char c) { return IsLetter(c) || c == ' '; });
}

bool FarmAnimal::CheckIfDateIsValid(const std::string& Date) {
  return IsHerdDate(Date);
}

bool FarmAnimal::CheckIfSexIsValid(const std::string& Sex) {
  return Sex == "m" || Sex == "f";
}
