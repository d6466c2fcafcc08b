#include "console/console_text.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "text/utf8.h"

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr char32_t kFirstBeyondBasicPlane = 0x10000;
constexpr char16_t kFirstLowSurrogate = 0xDC00;
constexpr char16_t kCarriageReturn = u'\r';
constexpr char16_t kLineFeed = u'\n';

constexpr bool IsHighSurrogate(char32_t unit) {
  return unit >= kFirstSurrogate && unit < kFirstLowSurrogate;
}

constexpr bool IsLowSurrogate(char32_t unit) {
  return unit >= kFirstLowSurrogate && unit <= kLastSurrogate;
}

void AppendUtf16(std::u16string& characters, char32_t codePoint) {
  if (codePoint < kFirstBeyondBasicPlane) {
    characters += static_cast<char16_t>(codePoint);
    return;
  }
  const char32_t offset = codePoint - kFirstBeyondBasicPlane;
  characters += static_cast<char16_t>(kFirstSurrogate + (offset >> 10U));
  characters += static_cast<char16_t>(kFirstLowSurrogate + (offset & 0x3FFU));
}

// The bytes a character of UTF-8 takes, by its first byte; 0 for ASCII and for a byte that starts
// no character.
std::size_t SequenceLength(char lead) {
  const auto byte = static_cast<unsigned char>(lead);
  return byte < 0xC0U ? 0 : byte < 0xE0U ? 2 : byte < 0xF0U ? 3 : byte < 0xF8U ? 4 : 0;
}

// Whether the bytes, the start of a character cut off by the end of the piece, may still become
// valid UTF-8: whether some continuation bytes complete them. Only the lead and the byte after it
// decide that, and one of the lowest or the highest continuation bytes then fits.
bool MayBeCompleted(std::string_view start) {
  const std::size_t length = SequenceLength(start[0]);
  for (const char filler : {'\x80', '\xBF'}) {
    std::string completed(start);
    completed.append(length - start.size(), filler);
    std::size_t at = 0;
    if (NextCodePoint(completed, at)) {
      return true;
    }
  }
  return false;
}

// Where the bytes end but for a character cut off at their end that may still be completed.
std::size_t EndOfWholeCharacters(std::string_view bytes) {
  // A character takes four bytes at most, so only the last three may start a cut-off one.
  const std::size_t first = bytes.size() < 3 ? 0 : bytes.size() - 3;
  for (std::size_t at = bytes.size(); at > first; --at) {
    const std::size_t start = at - 1;
    if (!IsContinuationByte(bytes[start])) {
      const std::size_t length = SequenceLength(bytes[start]);
      const bool cut = length != 0 && start + length > bytes.size();
      return cut && MayBeCompleted(bytes.substr(start)) ? start : bytes.size();
    }
  }
  return bytes.size();
}

}  // namespace

void ConsoleOutputText::Append(std::string_view bytes, std::u16string& characters) {
  std::string joined = std::exchange(carried_, "");
  joined.append(bytes);
  const std::string_view whole = std::string_view(joined).substr(0, EndOfWholeCharacters(joined));
  std::size_t at = 0;
  while (at < whole.size()) {
    AppendUtf16(characters, NextCodePoint(whole, at).value_or(kReplacementCharacter));
  }
  carried_ = joined.substr(whole.size());
}

void ConsoleOutputText::Finish(std::u16string& characters) {
  characters.append(carried_.size(), static_cast<char16_t>(kReplacementCharacter));
  carried_.clear();
}

void ConsoleInputText::Append(std::u16string_view characters, std::string& bytes) {
  for (const char16_t unit : characters) {
    const char16_t before = std::exchange(carried_, 0);
    if (before == kCarriageReturn && unit == kLineFeed) {
      bytes += '\n';
      continue;
    }
    if (before == kCarriageReturn) {
      bytes += '\r';
    } else if (before != 0) {  // a high surrogate
      if (IsLowSurrogate(unit)) {
        const char32_t high = before - kFirstSurrogate;
        const char32_t low = char32_t{unit} - kFirstLowSurrogate;
        AppendUtf8(bytes, kFirstBeyondBasicPlane + ((high << 10U) | low));
        continue;
      }
      AppendUtf8(bytes, kReplacementCharacter);
    }
    if (unit == kCarriageReturn || IsHighSurrogate(unit)) {
      carried_ = unit;
    } else {
      AppendUtf8(bytes, IsLowSurrogate(unit) ? kReplacementCharacter : char32_t{unit});
    }
  }
}
