/*
 * Turns the raw bytes of a file into UTF-8 text and names the characters in a value that a reader
 * could not see. DecodeCsvText goes by a byte-order mark first, then by whether the bytes are
 * valid UTF-8, and falls back on Windows-1252, which has to come last because it accepts every
 * byte. The encoding it reports is wanted again by NamedCharacters, since the same control
 * character is described differently when it stands for a Windows-1252 byte.
 */
#include "command/csv_text.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/utf8.h"

namespace {

// All three marks are U+FEFF, each in its own encoding. The two UTF-16 marks are equally long, so
// DecodeCsvText skips either by the size of the first.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

// Splits the surrogate range: below it come the units that open a pair, from it on those that
// close one.
constexpr char32_t kFirstLowSurrogate = 0xDC00;

// Windows-1252 bytes 0x80 to 0x9F; the five bytes it leaves undefined keep their C1 control, as
// Windows itself converts them.
constexpr std::array<char32_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t FromWindows1252(unsigned char byte) {
  constexpr unsigned char kFirstHigh = 0x80;
  constexpr unsigned char kLastHigh = 0x9F;
  // Outside 0x80 to 0x9F a byte is its own code point: 0xE9 stays U+00E9, while 0x80 is entry 0 of
  // the table, U+20AC.
  return byte >= kFirstHigh && byte <= kLastHigh ? kWindows1252High.at(byte - kFirstHigh)
                                                 : char32_t{byte};
}

// Sized exactly first: a file of high bytes grows to up to three times its size.
std::string Windows1252ToUtf8(std::string_view bytes) {
  // Both loops must convert alike for the reserved size to be right: the bytes 41 E9 80 count 1 +
  // 2 + 3 = 6.
  std::size_t length = 0;
  for (const char byte : bytes) {
    // Where char is signed, 0xE9 would be negative without the cast and turn into a wrong code
    // point.
    length += Utf8Length(FromWindows1252(static_cast<unsigned char>(byte)));
  }
  std::string text;
  text.reserve(length);
  for (const char byte : bytes) {
    AppendUtf8(text, FromWindows1252(static_cast<unsigned char>(byte)));
  }
  return text;
}

// UTF-16 without its byte-order mark; none when it is not valid (an odd length, or a surrogate
// without its pair).
std::optional<std::string> Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  // The even length also guards `unit`, which reads the byte after the one it is given.
  if (bytes.size() % 2 != 0) {
    return std::nullopt;
  }
  const auto unit = [bytes, bigEndian](std::size_t at) {
    const auto first = static_cast<unsigned char>(bytes[at]);
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    return bigEndian ? char32_t((first << 8U) | second) : char32_t((second << 8U) | first);
  };
  std::string text;
  // Only a starting size: ASCII needs half of it, but a character such as U+20AC takes three bytes
  // for its two, and the string may then grow.
  text.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size(); at += 2) {
    char32_t codePoint = unit(at);
    if (codePoint >= kFirstSurrogate && codePoint <= kLastSurrogate) {
      // Refuses a closing surrogate that comes first, and an opening one with no whole unit after
      // it; `at` + 3 is the last byte of that next unit.
      if (codePoint >= kFirstLowSurrogate || at + 3 >= bytes.size()) {
        return std::nullopt;
      }
      const char32_t low = unit(at + 2);
      if (low < kFirstLowSurrogate || low > kLastSurrogate) {
        return std::nullopt;
      }
      // Each half carries ten bits: D83D DC04 gives 0x10000 + (0x3D << 10) + 0x04 = 0x1F404.
      codePoint = 0x10000 + ((codePoint - kFirstSurrogate) << 10U) + (low - kFirstLowSurrogate);
      // Steps over the second unit of the pair; the loop's own step covers the first.
      at += 2;
    }
    AppendUtf8(text, codePoint);
  }
  return text;
}

// Characters that are hard to see, or that a terminal is never shown (SafeText), by name; the
// first row that holds a character names it.
struct CharacterName {
  char32_t first;
  char32_t last;
  std::string_view name;
};
// The rows for tab, line break and carriage return must stay ahead of the one for 0x00 to 0x1F,
// which would otherwise name them all "a control character".
constexpr std::array kCharacterNames = {
    CharacterName{0x09, 0x09, "a tab"},
    CharacterName{0x0A, 0x0A, "a line break"},
    CharacterName{0x0D, 0x0D, "a carriage return"},
    CharacterName{0x00, 0x1F, "a control character"},
    CharacterName{0x7F, 0x9F, "a control character"},
    CharacterName{0xA0, 0xA0, "a no-break space"},
    CharacterName{0xAD, 0xAD, "a soft hyphen"},
    CharacterName{0x061C, 0x061C, "a text direction control"},
    CharacterName{0x2000, 0x200A, "a space of another width"},
    CharacterName{0x200B, 0x200B, "a zero-width space"},
    CharacterName{0x200C, 0x200F, "an invisible formatting character"},
    CharacterName{0x2028, 0x2028, "a line separator"},
    CharacterName{0x2029, 0x2029, "a paragraph separator"},
    CharacterName{0x202A, 0x202E, "a text direction control"},
    CharacterName{0x202F, 0x202F, "a narrow no-break space"},
    CharacterName{0x2060, 0x2064, "an invisible formatting character"},
    CharacterName{0x2066, 0x2069, "a text direction control"},
    CharacterName{0x3000, 0x3000, "an ideographic space"},
    CharacterName{0xFEFF, 0xFEFF, "a zero-width no-break space"},
    CharacterName{0xFFFD, 0xFFFD, "a replacement character"},
};

std::string HexDigits(unsigned value, int digits) {
  constexpr std::string_view kHex = "0123456789ABCDEF";
  std::string text;
  // Goes from the highest digit down and keeps leading zeros: 0xA0 in four digits gives 00A0.
  // Digits above the number asked for are lost, so a larger code point in the table would need
  // more than four.
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
    text += kHex.at((value >> static_cast<unsigned>(shift)) & 0xFU);
  }
  return text;
}

// How a message names the character; empty for one that needs no name.
std::string NameOf(char32_t codePoint, TextEncoding encoding) {
  // The bytes Windows-1252 leaves undefined were read as the C1 control of the same number.
  const bool undefined = codePoint >= 0x80 && codePoint <= 0x9F &&
                         FromWindows1252(static_cast<unsigned char>(codePoint)) == codePoint;
  // Comes before the table, whose row for 0x7F to 0x9F would also match. U+0081 is reported as
  // byte 0x81 in a Windows-1252 file, but as "a control character, U+0081" in a UTF-8 one.
  if (encoding == TextEncoding::kWindows1252 && undefined) {
    return "byte 0x" + HexDigits(codePoint, 2) + ", not a character in Windows-1252";
  }
  const auto* const row = std::ranges::find_if(kCharacterNames, [codePoint](const auto& name) {
    return codePoint >= name.first && codePoint <= name.last;
  });
  if (row == kCharacterNames.end()) {
    return {};
  }
  return std::string(row->name) + ", U+" + HexDigits(codePoint, 4);
}

}  // namespace

std::string NamedCharacters(std::string_view text, TextEncoding encoding) {
  constexpr std::size_t kMostNamed = 3;
  constexpr std::size_t kLongestRead = 1024;  // a value no longer is ever right
  text = text.substr(0, kLongestRead);
  std::vector<std::string> names;
  // There is no step in the loop itself: NextCodePoint has to move `at` on even when it gives no
  // code point, or the loop would not end.
  for (std::size_t at = 0; at < text.size() && names.size() < kMostNamed;) {
    const std::optional<char32_t> codePoint = NextCodePoint(text, at);
    std::string name = codePoint ? NameOf(*codePoint, encoding) : std::string();
    // Names include the code point, so a repeated tab is listed once, while U+200C and U+200D
    // count as two although their words are the same.
    if (!name.empty() && std::ranges::find(names, name) == names.end()) {
      names.push_back(std::move(name));
    }
  }
  std::string joined;
  for (const std::string& name : names) {
    // A tab and a no-break space give "a tab, U+0009; a no-break space, U+00A0".
    joined.append(joined.empty() ? "" : "; ").append(name);
  }
  return joined;
}

CsvText DecodeCsvText(std::string bytes) {
  const std::string_view view(bytes);
  if (view.starts_with(kUtf8Mark)) {
    // `view` no longer fits the string after this, so nothing may read it before the return.
    bytes.erase(0, kUtf8Mark.size());
    return {std::move(bytes), TextEncoding::kUtf8, true};
  }
  if (view.starts_with(kUtf16LeMark) || view.starts_with(kUtf16BeMark)) {
    std::optional<std::string> text =
        Utf16ToUtf8(view.substr(kUtf16LeMark.size()), view.starts_with(kUtf16BeMark));
    if (!text) {
      // The one outcome marked false: the mark promised UTF-16, so no other encoding is tried.
      return {{}, TextEncoding::kUtf16, false};
    }
    return {std::move(*text), TextEncoding::kUtf16, true};
  }
  // Plain ASCII ends here too, being valid UTF-8 as it stands.
  if (IsValidUtf8(view)) {
    return {std::move(bytes), TextEncoding::kUtf8, true};
  }
  // Cannot fail, as every byte has a code point here: E9 3B, which is not valid UTF-8, becomes
  // U+00E9 and a semicolon.
  return {Windows1252ToUtf8(view), TextEncoding::kWindows1252, true};
}
