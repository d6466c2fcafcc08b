#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// UTF-8, the encoding of all text inside the program: one decoder, one encoder, and the length of
// text in characters. The decoder and the encoder are defined here, so that the loops that run
// them for every character of a page or a file compile them inline.

inline constexpr char32_t kLastCodePoint = 0x10FFFF;
inline constexpr char32_t kFirstSurrogate = 0xD800;
inline constexpr char32_t kLastSurrogate = 0xDFFF;

// The bytes 0x80 to 0xBF, which continue a character and never start one.
constexpr bool IsContinuationByte(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0U) == 0x80U;
}

// The code point that starts at `at`, moving `at` past it; none, with `at` moved one byte, where
// the bytes there are not valid UTF-8 (overlong forms, surrogates, code points beyond U+10FFFF
// and a character cut off by the end of the text included).
constexpr std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t start = at++;
  if (lead < 0x80U) {
    return lead;
  }
  std::size_t length = 0;
  char32_t codePoint = 0;
  char32_t smallest = 0;  // anything smaller takes fewer bytes: an overlong form
  if ((lead & 0xE0U) == 0xC0U) {
    length = 2, codePoint = lead & 0x1FU, smallest = 0x80;
  } else if ((lead & 0xF0U) == 0xE0U) {
    length = 3, codePoint = lead & 0x0FU, smallest = 0x800;
  } else if ((lead & 0xF8U) == 0xF0U) {
    length = 4, codePoint = lead & 0x07U, smallest = 0x10000;
  } else {
    return std::nullopt;
  }
  if (start + length > text.size()) {
    return std::nullopt;
  }
  for (std::size_t next = start + 1; next < start + length; ++next) {
    if (!IsContinuationByte(text[next])) {
      return std::nullopt;
    }
    codePoint = (codePoint << 6U) | (static_cast<unsigned char>(text[next]) & 0x3FU);
  }
  if (codePoint < smallest || codePoint > kLastCodePoint ||
      (codePoint >= kFirstSurrogate && codePoint <= kLastSurrogate)) {
    return std::nullopt;
  }
  at = start + length;
  return codePoint;
}

// The bytes AppendUtf8 writes for a code point.
constexpr std::size_t Utf8Length(char32_t codePoint) {
  return codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
}

// Appends a code point (at most kLastCodePoint, not a surrogate) in UTF-8.
inline void AppendUtf8(std::string& text, char32_t codePoint) {
  const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
  if (codePoint < 0x80) {
    text += byte(codePoint);
  } else if (codePoint < 0x800) {
    text += byte(0xC0U | (codePoint >> 6U));
    text += byte(0x80U | (codePoint & 0x3FU));
  } else if (codePoint < 0x10000) {
    text += byte(0xE0U | (codePoint >> 12U));
    text += byte(0x80U | ((codePoint >> 6U) & 0x3FU));
    text += byte(0x80U | (codePoint & 0x3FU));
  } else {
    text += byte(0xF0U | (codePoint >> 18U));
    text += byte(0x80U | ((codePoint >> 12U) & 0x3FU));
    text += byte(0x80U | ((codePoint >> 6U) & 0x3FU));
    text += byte(0x80U | (codePoint & 0x3FU));
  }
}

bool IsValidUtf8(std::string_view text);

// The characters of the text: the bytes that are not continuation bytes, so that each stray byte
// of text that is not valid UTF-8 counts as one.
std::size_t CharacterCount(std::string_view text);

// The first `count` characters of the text (as CharacterCount counts them), or all of it.
std::string_view FirstCharacters(std::string_view text, std::size_t count);

// The longest start of the text of at most `most` bytes that does not end inside a character.
std::string_view WholeCharactersWithin(std::string_view text, std::size_t most);
