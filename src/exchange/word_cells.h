#pragma once

#include <optional>
#include <string>
#include <string_view>

// Cells of words: the sex, and the names of the supplier and the breed.

// m or f for the words a farmer writes for the sex, in any case: m, f, male, female, and heifer
// or cow (f), bull, bullock or steer (m); none for anything else.
std::optional<std::string> ReadSexCell(std::string_view cell);

// A name as the herd data file holds names: ASCII letters and spaces. Letters with accents become
// their plain letters (á to a, Ó to O, ß to ss, Æ to AE), accents written as separate combining
// marks are dropped.
struct NameCell {
  std::string plain;       // the name in plain letters; whole only when nothing is `notALetter`
  std::string notALetter;  // the first character that is neither a letter nor a space, if any
};
NameCell PlainName(std::string_view cell);
