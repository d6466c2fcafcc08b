#pragma once

// Plain ASCII tests of single characters, the same in every locale: bytes outside ASCII (an
// accented letter, a byte of a multi-byte character) are never digits, letters or blanks.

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
