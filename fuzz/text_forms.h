#pragma once

#include <algorithm>
#include <string>
#include <string_view>

// The forms of text that a file read as CSV text may come in, chosen by the input's first byte:
// 1 UTF-16 little-endian with its byte order mark, 2 big-endian, 3 lines ended by CR alone;
// any other first byte leaves the input as it is.
inline std::string Transformed(std::string_view data) {
  if (data.empty() || data.front() < 1 || data.front() > 3) {
    return std::string(data);
  }
  const char mode = data.front();
  data.remove_prefix(1);
  if (mode == 3) {
    std::string text(data);
    std::ranges::replace(text, '\n', '\r');
    return text;
  }
  std::string text = mode == 1 ? "\xFF\xFE" : "\xFE\xFF";
  for (const char c : data) {  // each byte as one UTF-16 unit: ASCII and Latin-1 as they are
    text += mode == 1 ? std::string{c, '\0'} : std::string{'\0', c};
  }
  return text;
}
