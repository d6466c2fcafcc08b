#include "text/utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using CodePoints = std::vector<std::optional<char32_t>>;

// Every step of the decoder over the text: a code point, or none for each byte it passes over.
CodePoints Decoded(std::string_view text) {
  CodePoints decoded;
  std::size_t at = 0;
  while (at < text.size()) {
    decoded.push_back(NextCodePoint(text, at));
  }
  return decoded;
}

TEST(Utf8, DecodesValidCharactersAndPassesEachInvalidByteAlone) {
  const std::optional<char32_t> none;
  const std::vector<std::pair<std::string, CodePoints>> cases = {
      {"", {}},
      {"Ab", {U'A', U'b'}},
      {"\x7F\xC2\x80", {0x7F, 0x80}},                       // the ends of one and two bytes
      {"\xDF\xBF\xE0\xA0\x80", {0x7FF, 0x800}},             // of two and three
      {"\xEF\xBF\xBF\xF0\x90\x80\x80", {0xFFFF, 0x10000}},  // of three and four
      {"\xF4\x8F\xBF\xBF", {0x10FFFF}},                     // the last code point
      {"\xF4\x90\x80\x80", {none, none, none, none}},       // beyond it
      {"\xC0\xAF", {none, none}},                           // overlong '/' in two bytes
      {"\xE0\x80\xAF", {none, none, none}},                 // in three
      {"\xF0\x80\x80\xAF", {none, none, none, none}},       // in four
      {"\xED\xA0\x80", {none, none, none}},                 // a surrogate
      {"\xE2\x82", {none, none}},                           // cut off by the end
      {"\xC3\x41", {none, U'A'}},                           // a lead without its continuation
      {"\x80\xF8\xFF", {none, none, none}},                 // bytes that start nothing
  };
  for (const auto& [text, codePoints] : cases) {
    EXPECT_EQ(Decoded(text), codePoints) << text;
    const bool valid = std::ranges::find(codePoints, none) == codePoints.end();
    EXPECT_EQ(IsValidUtf8(text), valid) << text;
  }
}

TEST(Utf8, EncodesWhatItDecodes) {
  for (const char32_t codePoint : {0x0U, 0x41U, 0x7FU, 0x80U, 0xE9U, 0x7FFU, 0x800U, 0x20ACU,
                                   0xD7FFU, 0xE000U, 0xFFFDU, 0x10000U, 0x1F404U, 0x10FFFFU}) {
    std::string text = "x";
    AppendUtf8(text, codePoint);
    EXPECT_EQ(text.size(), 1 + Utf8Length(codePoint)) << static_cast<unsigned>(codePoint);
    std::size_t at = 1;
    EXPECT_EQ(NextCodePoint(text, at), codePoint);
    EXPECT_EQ(at, text.size());
  }
}

TEST(Utf8, CharactersCountedAndNeverCutThrough) {
  const std::string name = "Se\xC3\xA1n \xF0\x9F\x90\x84";  // "Seán 🐄": 6 characters, 10 bytes
  EXPECT_EQ(CharacterCount(name), 6U);
  EXPECT_EQ(CharacterCount("a\x80\xFF"), 2U);  // a stray continuation byte starts nothing
  EXPECT_EQ(CharacterCount(""), 0U);

  EXPECT_EQ(FirstCharacters(name, 3), "Se\xC3\xA1");
  EXPECT_EQ(FirstCharacters(name, 5), "Se\xC3\xA1n ");
  EXPECT_EQ(FirstCharacters(name, 6), name);
  EXPECT_EQ(FirstCharacters(name, 0), "");

  EXPECT_EQ(WholeCharactersWithin(name, 10), name);
  EXPECT_EQ(WholeCharactersWithin(name, 9), "Se\xC3\xA1n ");
  EXPECT_EQ(WholeCharactersWithin(name, 3), "Se");
  EXPECT_EQ(WholeCharactersWithin(name, 4), "Se\xC3\xA1");
  EXPECT_EQ(WholeCharactersWithin("\x80\x80\x80", 2), "");
}

}  // namespace
