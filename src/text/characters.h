#pragma once

#include <algorithm>
#include <string>
#include <string_view>

// Plain ASCII tests of single characters, and ASCII lower case, the same in every locale: bytes
// outside ASCII (an accented letter, a byte of a multi-byte character) are never digits, letters or
// blanks.

constexpr bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

constexpr bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The blanks of the "C" locale: space, tab, line feed, vertical tab, form feed, carriage return.
constexpr bool IsBlank(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// ASCII letters in lower case, every other byte as it is.
constexpr char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// True when `text` is `lowerCase` with any of its ASCII letters in either case.
constexpr bool SameIgnoringCase(std::string_view text, std::string_view lowerCase) {
  return std::ranges::equal(text, lowerCase, [](char a, char b) { return LowerAscii(a) == b; });
}

inline std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    c = LowerAscii(c);
  }
  return lower;
}
