#include "command/csv_text.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "text/utf8.h"

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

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
  return byte >= kFirstHigh && byte <= kLastHigh ? kWindows1252High.at(byte - kFirstHigh)
                                                 : char32_t{byte};
}

// Sized exactly first: a file of high bytes grows to up to three times its size.
std::string Windows1252ToUtf8(std::string_view bytes) {
  std::size_t length = 0;
  for (const char byte : bytes) {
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
  if (bytes.size() % 2 != 0) {
    return std::nullopt;
  }
  const auto unit = [bytes, bigEndian](std::size_t at) {
    const auto first = static_cast<unsigned char>(bytes[at]);
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    return bigEndian ? char32_t((first << 8U) | second) : char32_t((second << 8U) | first);
  };
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size(); at += 2) {
    char32_t codePoint = unit(at);
    if (codePoint >= kFirstSurrogate && codePoint <= kLastSurrogate) {
      if (codePoint >= kFirstLowSurrogate || at + 3 >= bytes.size()) {
        return std::nullopt;
      }
      const char32_t low = unit(at + 2);
      if (low < kFirstLowSurrogate || low > kLastSurrogate) {
        return std::nullopt;
      }
      codePoint = 0x10000 + ((codePoint - kFirstSurrogate) << 10U) + (low - kFirstLowSurrogate);
      at += 2;
    }
    AppendUtf8(text, codePoint);
  }
  return text;
}

}  // namespace

CsvText DecodeCsvText(std::string bytes) {
  const std::string_view view(bytes);
  if (view.starts_with(kUtf8Mark)) {
    bytes.erase(0, kUtf8Mark.size());
    return {std::move(bytes), TextEncoding::kUtf8, true};
  }
  if (view.starts_with(kUtf16LeMark) || view.starts_with(kUtf16BeMark)) {
    std::optional<std::string> text =
        Utf16ToUtf8(view.substr(kUtf16LeMark.size()), view.starts_with(kUtf16BeMark));
    if (!text) {
      return {{}, TextEncoding::kUtf16, false};
    }
    return {std::move(*text), TextEncoding::kUtf16, true};
  }
  if (IsValidUtf8(view)) {
    return {std::move(bytes), TextEncoding::kUtf8, true};
  }
  return {Windows1252ToUtf8(view), TextEncoding::kWindows1252, true};
}
