/*
 * Reads the word cells of a herd list. ReadSexCell matches a short lower-cased word against two
 * fixed lists. PlainName walks a name code point by code point, turning accented letters into
 * ASCII through a table, and stops at the first character it cannot use.
 */
#include "exchange/word_cells.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "text/characters.h"
#include "text/utf8.h"

namespace {

constexpr char32_t kFirstAccented = 0xC0;
constexpr char32_t kFirstCombiningMark = 0x300;
constexpr char32_t kLastCombiningMark = 0x36F;

// The plain letters of U+00C0 to U+017F (Latin-1 and Latin Extended-A); empty for the two signs
// among them, × and ÷.
constexpr std::array<std::string_view, 192> kPlainLetters = {
    "A", "A", "A",  "A",  "A", "A", "AE", "C",  "E",  "E", "E", "E", "I",  "I",  "I", "I", "D", "N",
    "O", "O", "O",  "O",  "O", "",  "O",  "U",  "U",  "U", "U", "Y", "Th", "ss", "a", "a", "a", "a",
    "a", "a", "ae", "c",  "e", "e", "e",  "e",  "i",  "i", "i", "i", "d",  "n",  "o", "o", "o", "o",
    "o", "",  "o",  "u",  "u", "u", "u",  "y",  "th", "y", "A", "a", "A",  "a",  "A", "a", "C", "c",
    "C", "c", "C",  "c",  "C", "c", "D",  "d",  "D",  "d", "E", "e", "E",  "e",  "E", "e", "E", "e",
    "E", "e", "G",  "g",  "G", "g", "G",  "g",  "G",  "g", "H", "h", "H",  "h",  "I", "i", "I", "i",
    "I", "i", "I",  "i",  "I", "i", "IJ", "ij", "J",  "j", "K", "k", "k",  "L",  "l", "L", "l", "L",
    "l", "L", "l",  "L",  "l", "N", "n",  "N",  "n",  "N", "n", "n", "N",  "n",  "O", "o", "O", "o",
    "O", "o", "OE", "oe", "R", "r", "R",  "r",  "R",  "r", "S", "s", "S",  "s",  "S", "s", "S", "s",
    "T", "t", "T",  "t",  "T", "t", "U",  "u",  "U",  "u", "U", "u", "U",  "u",  "U", "u", "U", "u",
    "W", "w", "Y",  "y",  "Y", "Z", "z",  "Z",  "z",  "Z", "z", "s",
};

// The table is indexed by distance from U+00C0: é is U+00E9, entry 41, "e". Code points outside it
// give an empty text, the same answer as for × and ÷, so callers need one test only.
std::string_view PlainLetter(char32_t codePoint) {
  if (codePoint < kFirstAccented || codePoint >= kFirstAccented + kPlainLetters.size()) {
    return {};
  }
  return kPlainLetters.at(codePoint - kFirstAccented);
}

}  // namespace

std::optional<std::string> ReadSexCell(std::string_view cell) {
  // The length of "bullock", the longest word accepted; a longer cell is refused before it is
  // copied.
  constexpr std::size_t kLongestWord = 7;
  if (cell.size() > kLongestWord) {
    return std::nullopt;
  }
  const std::string word = LowerAscii(cell);
  for (const std::string_view female : {"f", "female", "heifer", "cow"}) {
    if (word == female) {
      return "f";
    }
  }
  for (const std::string_view male : {"m", "male", "bull", "bullock", "steer"}) {
    if (word == male) {
      return "m";
    }
  }
  return std::nullopt;
}

NameCell PlainName(std::string_view cell) {
  NameCell name;
  std::size_t at = 0;
  // NextCodePoint moves `at` past what it read, so start to at spans the bytes of one character.
  while (at < cell.size() && name.notALetter.empty()) {
    const std::size_t start = at;
    const std::optional<char32_t> codePoint = NextCodePoint(cell, at);
    const std::string_view plain = codePoint ? PlainLetter(*codePoint) : std::string_view();
    // A combining mark counts only after a letter; at the start of a name or after a space it is
    // reported as not a letter. A dropped mark adds nothing to the plain name, so several marks on
    // one letter are all dropped.
    const bool afterLetter = !name.plain.empty() && IsLetter(name.plain.back());
    if (IsLetter(cell[start]) || cell[start] == ' ') {
      name.plain += cell[start];
    } else if (!plain.empty()) {
      name.plain += plain;
    } else if (codePoint && *codePoint >= kFirstCombiningMark && *codePoint <= kLastCombiningMark &&
               afterLetter) {
      continue;  // an accent written after its letter
    } else {
      // Setting this ends the loop, leaving in `plain` only what came before the character.
      name.notALetter = cell.substr(start, at - start);
    }
  }
  return name;
}
