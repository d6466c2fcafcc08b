#include "text/safe_text.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "text/utf8.h"

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

constexpr char32_t kDelete = 0x7F;
constexpr char32_t kLastC1 = 0x9F;

// Characters that change how the text around them is laid out rather than being shown: the
// marks and overrides of text direction, and the line and paragraph separators.
constexpr std::array<char32_t, 6> kLayoutCharacters = {0x061C, 0x200E, 0x200F,
                                                       0x2028, 0x2029, 0xFEFF};

bool SteersTheTerminal(char32_t codePoint) {
  return codePoint < 0x20 || (codePoint >= kDelete && codePoint <= kLastC1) ||
         (codePoint >= 0x202A && codePoint <= 0x202E) ||
         (codePoint >= 0x2066 && codePoint <= 0x2069) ||
         std::ranges::find(kLayoutCharacters, codePoint) != kLayoutCharacters.end();
}

}  // namespace

std::string SafeText(std::string_view text) {
  std::string safe;
  safe.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t start = at;
    const std::optional<char32_t> codePoint = NextCodePoint(text, at);
    if (!codePoint || SteersTheTerminal(*codePoint)) {
      safe += kReplacement;  // an invalid byte is replaced on its own
    } else {
      safe += text.substr(start, at - start);
    }
  }
  return safe;
}
