/*
 * Prepares text for being written into XML and formats dates. Characters that XML cannot carry are
 * either replaced or written as xlsx escapes; escaping markup is a separate step that does not
 * look for them. Both conversions only ever set `changed` to true, so one flag can gather the
 * result of several calls.
 */
#include "workbook/xml_text.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "text/utf8.h"
#include "workbook/cell_value.h"
#include "workbook/xlsx_escapes.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool FitsXml(char32_t c) {
  // A carriage return counts as unfit, since an XML reader would turn it into a line feed.
  return c == '\t' || c == '\n' || (c >= 0x20 && c < 0xFFFE) || c >= 0x10000;
}

void AppendEscape(std::string& text, unsigned unit) {
  static constexpr std::string_view kHex = "0123456789ABCDEF";
  text += "_x";
  // Four hex digits, highest first: 0x0B gives "_x000B_". The loop leaves by the break because the
  // unsigned shift would wrap below 0.
  for (unsigned shift = 12;; shift -= 4) {
    text += kHex[(unit >> shift) & 0xFU];
    if (shift == 0) {
      break;
    }
  }
  text += '_';
}

}  // namespace

void AppendXmlEscaped(std::string& xml, std::string_view text) {
  // Going byte by byte is enough, as no byte of a longer UTF-8 character equals an ASCII one. An
  // apostrophe is left as it is, so attribute values need double quotes.
  for (const char c : text) {
    switch (c) {
      case '&': xml += "&amp;"; break;
      case '<': xml += "&lt;"; break;
      case '>': xml += "&gt;"; break;
      case '"': xml += "&quot;"; break;
      default: xml += c;
    }
  }
}

std::string ReplaceUnfitCharacters(std::string_view text, bool& changed) {
  std::string fit;
  fit.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = at;
    const std::optional<char32_t> c = NextCodePoint(text, at);
    if (c && FitsXml(*c)) {
      fit += text.substr(start, at - start);
    } else {
      AppendUtf8(fit, kReplacement);
      changed = true;
    }
  }
  return fit;
}

std::string EscapeForXlsx(std::string_view text, bool& changed) {
  std::string escaped;
  escaped.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = at;
    const std::optional<char32_t> c = NextCodePoint(text, at);
    if (!c) {
      AppendEscape(escaped, static_cast<unsigned char>(text[start]));
      changed = true;
    } else if (!FitsXml(*c)) {
      AppendEscape(escaped, static_cast<unsigned>(*c));
      changed = true;
    } else if (StartsXlsxEscape(text, start)) {
      // Text that already looks like an escape gets its underscore escaped: "_x0041_" becomes
      // "_x005F_x0041_" and is read back as written. Nothing is lost, so `changed` stays as it
      // was.
      AppendEscape(escaped, '_');
    } else {
      escaped += text.substr(start, at - start);
    }
  }
  return escaped;
}

// 5 March 2024 gives "05/03/2024".
std::string DayMonthYearText(std::chrono::year_month_day date) {
  std::string text;
  AppendPadded(text, static_cast<int>(static_cast<unsigned>(date.day())), 2);
  text += '/';
  AppendPadded(text, static_cast<int>(static_cast<unsigned>(date.month())), 2);
  text += '/';
  AppendPadded(text, static_cast<int>(date.year()), 4);
  return text;
}
