#include "text/safe_text.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

constexpr char32_t kDelete = 0x7F;
constexpr char32_t kLastC1 = 0x9F;
constexpr char32_t kFirstSurrogate = 0xD800;
constexpr char32_t kLastSurrogate = 0xDFFF;
constexpr char32_t kLastCodePoint = 0x10FFFF;

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0U) == 0x80U;
}

// The length of the UTF-8 sequence a lead byte starts, and the smallest code point that needs it
// (anything smaller is an overlong form); length 0 for a byte that starts none.
struct Lead {
  std::size_t length;
  char32_t smallest;
  char32_t bits;
};

Lead ReadLead(unsigned char byte) {
  if (byte < 0x80U) {
    return {1, 0, byte};
  }
  if ((byte & 0xE0U) == 0xC0U) {
    return {2, 0x80, byte & 0x1FU};
  }
  if ((byte & 0xF0U) == 0xE0U) {
    return {3, 0x800, byte & 0x0FU};
  }
  if ((byte & 0xF8U) == 0xF0U) {
    return {4, 0x10000, byte & 0x07U};
  }
  return {0, 0, 0};
}

// The code point at the start of `text` and the bytes it takes; none (0 bytes) when the bytes
// there are not valid UTF-8.
std::size_t Decode(std::string_view text, char32_t& codePoint) {
  const Lead lead = ReadLead(static_cast<unsigned char>(text.front()));
  if (lead.length == 0 || lead.length > text.size()) {
    return 0;
  }
  codePoint = lead.bits;
  for (std::size_t at = 1; at < lead.length; ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (!IsContinuation(byte)) {
      return 0;
    }
    codePoint = (codePoint << 6U) | (byte & 0x3FU);
  }
  const bool valid = codePoint >= lead.smallest && codePoint <= kLastCodePoint &&
                     (codePoint < kFirstSurrogate || codePoint > kLastSurrogate);
  return valid ? lead.length : 0;
}

bool SteersTheTerminal(char32_t codePoint) {
  return codePoint < 0x20 || (codePoint >= kDelete && codePoint <= kLastC1) ||
         (codePoint >= 0x202A && codePoint <= 0x202E) ||
         (codePoint >= 0x2066 && codePoint <= 0x2069);
}

}  // namespace

std::string SafeText(std::string_view text) {
  std::string safe;
  safe.reserve(text.size());
  while (!text.empty()) {
    char32_t codePoint = 0;
    const std::size_t length = Decode(text, codePoint);
    if (length == 0 || SteersTheTerminal(codePoint)) {
      safe += kReplacement;
      text.remove_prefix(length == 0 ? 1 : length);
    } else {
      safe += text.substr(0, length);
      text.remove_prefix(length);
    }
  }
  return safe;
}
