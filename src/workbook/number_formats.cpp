/*
 * Decides from a format's number or code whether it shows a date. The code is scanned once,
 * jumping over quoted, bracketed and escaped characters.
 */
#include "workbook/number_formats.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/characters.h"

bool IsBuiltInDateFormat(std::uint32_t id) {
  constexpr std::uint32_t kFirstDate = 14;
  constexpr std::uint32_t kLastDate = 22;
  constexpr std::uint32_t kFirstTime = 45;
  constexpr std::uint32_t kLastTime = 47;
  return (id >= kFirstDate && id <= kLastDate) || (id >= kFirstTime && id <= kLastTime);
}

bool IsDateFormatCode(std::string_view code) {
  std::size_t months = 0;  // the length of the current run of m
  for (std::size_t at = 0; at < code.size(); ++at) {
    const char c = LowerAscii(code[at]);
    months = c == 'm' ? months + 1 : 0;
    if (c == 'd' || c == 'y' || months >= 3) {
      return true;
    }
    if (c == '"') {
      at = code.find('"', at + 1);
    } else if (c == '[') {
      at = code.find(']', at + 1);
    } else if (c == '\\' || c == '_' || c == '*') {
      ++at;
    }
    // An unclosed quote or bracket leaves nothing to scan. Without this exit the loop's increment
    // would wrap npos to 0 and start the scan again.
    if (at == std::string_view::npos) {
      return false;
    }
  }
  return false;
}
