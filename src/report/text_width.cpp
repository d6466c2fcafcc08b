#include "report/text_width.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "report/page_text.h"
#include "text/safe_text.h"
#include "text/utf8.h"

namespace {

// The width of each printable ASCII character from the space to the tilde, in thousandths of an
// em: the wider of DejaVu Sans and Liberation Sans (metric twin of Arial), with 5% to spare.
constexpr std::array<int, 95> kAsciiThousandths = {
    340, 430, 490, 880, 670, 1000, 820, 290,  410,  410, 530, 880,  //
    340, 380, 340, 360, 670, 670,  670, 670,  670,  670, 670, 670,  //
    670, 670, 360, 360, 880, 880,  880, 590,  1070, 720, 730, 760,  //
    810, 710, 650, 820, 790, 310,  530, 710,  590,  910, 790, 830,  //
    710, 830, 760, 710, 650, 770,  720, 1040, 720,  710, 720, 410,  //
    360, 410, 880, 590, 530, 650,  670, 580,  670,  650, 370, 670,  //
    670, 300, 300, 610, 300, 1030, 670, 650,  670,  670, 440, 550,  //
    420, 670, 630, 860, 630, 630,  560, 670,  360,  670, 880};

double CharacterEms(char32_t c) {
  if (c >= ' ' && c <= '~') {
    return kAsciiThousandths.at(c - ' ') / 1000.0;
  }
  if (c == 0x202F) {
    return 0.25;  // the narrow space between groups of digits
  }
  if (c < 0x250) {
    return 1.0;  // letters with accents, from Latin-1 to Latin Extended-B (Æ is the widest)
  }
  return 1.3;  // other letters, ideographs, symbols and pictographs alike
}

}  // namespace

double WidthInEms(std::string_view text) {
  double ems = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    ems += CharacterEms(NextCodePoint(text, at).value_or(0xFFFD));
  }
  return ems;
}

FittedText FittedHtmlText(std::string_view text, double ems) {
  // No character is narrower than a quarter of an em, nor longer than four bytes; a byte that is
  // not part of a character becomes one.
  const std::string_view start = text.substr(0, static_cast<std::size_t>((ems * 4) + 1) * 4);
  const std::string safe = SafeText(start);
  const double whole = WidthInEms(safe);
  if (start.size() == text.size() && whole <= ems) {
    return {HtmlOfSafeText(safe), whole};
  }
  const double ellipsis = CharacterEms(U'…');
  double used = ellipsis;
  std::size_t at = 0;
  while (at < safe.size()) {
    std::size_t next = at;
    const double width = CharacterEms(NextCodePoint(safe, next).value_or(0xFFFD));
    if (used + width > ems) {
      break;
    }
    used += width;
    at = next;
  }
  std::string_view shown = std::string_view(safe).substr(0, at);
  while (shown.ends_with(' ')) {
    shown.remove_suffix(1);  // the "…" follows the last word
    used -= CharacterEms(' ');
  }
  return {HtmlOfSafeText(shown) + "…", used};
}
