/*
 * Checks UTF-8 by decoding it, but counts and cuts it just by telling continuation bytes from the
 * others.
 */
#include "text/utf8.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

bool IsValidUtf8(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    if (static_cast<unsigned char>(text[at]) < 0x80U) {
      ++at;  // plain ASCII, the bulk of most text
    } else if (!NextCodePoint(text, at)) {
      return false;
    }
  }
  return true;
}

std::size_t CharacterCount(std::string_view text) {
  return static_cast<std::size_t>(
      std::ranges::count_if(text, [](char byte) { return !IsContinuationByte(byte); }));
}

std::string_view FirstCharacters(std::string_view text, std::size_t count) {
  std::size_t characters = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    // Cutting where the next character starts keeps the last one whole: "aéb" with a count of 2
    // gives 3 bytes.
    if (!IsContinuationByte(text[at]) && ++characters > count) {
      return text.substr(0, at);
    }
  }
  return text;
}

std::string_view WholeCharactersWithin(std::string_view text, std::size_t most) {
  if (text.size() <= most) {
    return text;
  }
  std::size_t cut = most;
  // The byte at `cut` is the first one dropped: for "aé" and 2 bytes, `cut` steps back to 1,
  // leaving "a".
  while (cut > 0 && IsContinuationByte(text[cut])) {
    --cut;  // never through a character
  }
  return text.substr(0, cut);
}
