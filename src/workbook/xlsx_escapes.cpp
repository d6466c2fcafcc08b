/*
 * Turns _xHHHH_ sequences back into the characters they stand for, as UTF-8. DecodeXlsxEscapes
 * walks the text once and copies a byte unchanged where EscapedUnit finds no escape. EscapedUnit
 * leaves the shape check to StartsXlsxEscape, so its arithmetic meets hexadecimal digits alone.
 */
#include "workbook/xlsx_escapes.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "text/characters.h"
#include "text/utf8.h"

namespace {

constexpr std::size_t kEscapeLength = 7;  // _xHHHH_
constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kFirstLowSurrogate = 0xDC00;

std::optional<char32_t> EscapedUnit(std::string_view text, std::size_t at) {
  if (!StartsXlsxEscape(text, at)) {
    return std::nullopt;
  }
  char32_t unit = 0;
  for (const char c : text.substr(at + 2, 4)) {
    const char lower = LowerAscii(c);
    unit = unit * 16 + static_cast<char32_t>(IsDigit(c) ? c - '0' : lower - 'a' + 10);
  }
  return unit;
}

}  // namespace

bool StartsXlsxEscape(std::string_view text, std::size_t at) {
  // The length is tested first, so the indexing after it stays inside the text.
  if (text.size() < at + kEscapeLength || text[at] != '_' || LowerAscii(text[at + 1]) != 'x' ||
      text[at + kEscapeLength - 1] != '_') {
    return false;
  }
  return std::ranges::all_of(text.substr(at + 2, 4), [](char c) {
    const char lower = LowerAscii(c);
    return IsDigit(c) || (lower >= 'a' && lower <= 'f');
  });
}

std::string DecodeXlsxEscapes(std::string_view text) {
  if (text.find("_x") == std::string_view::npos && text.find("_X") == std::string_view::npos) {
    return std::string(text);
  }
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::optional<char32_t> unit = EscapedUnit(text, at);
    if (!unit) {
      decoded += text[at++];
      continue;
    }
    // Steps past the whole escape, so decoded output is not read again: "_x005F_x0041_" gives
    // "_x0041_", not "A".
    at += kEscapeLength;
    char32_t codePoint = *unit;
    if (codePoint >= kFirstSurrogate && codePoint < kFirstLowSurrogate) {
      const std::optional<char32_t> low = EscapedUnit(text, at);
      if (low && *low >= kFirstLowSurrogate && *low <= kLastSurrogate) {
        // D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        codePoint = 0x10000 + ((codePoint - kFirstSurrogate) << 10U) + (*low - kFirstLowSurrogate);
        at += kEscapeLength;
      } else {
        // `at` stays put here, so an escape that follows is decoded on its own in the next round.
        codePoint = kReplacement;
      }
    } else if (codePoint >= kFirstSurrogate && codePoint <= kLastSurrogate) {
      codePoint = kReplacement;
    }
    AppendUtf8(decoded, codePoint);
  }
  return decoded;
}
