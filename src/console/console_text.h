#pragma once

#include <string>
#include <string_view>

// The text of a Windows console, which takes and gives characters (UTF-16) rather than bytes,
// turned from and to the UTF-8 of the program. Both ways the text comes in pieces, one write or
// one read at a time, and a character may be cut between two pieces: what is cut off is carried
// over to the next piece.

// UTF-8 bytes written in pieces, as the characters a console shows. A byte that is not part of
// valid UTF-8 is shown as U+FFFD.
class ConsoleOutputText {
 public:
  // Appends to `characters` what the bytes carried from the last piece and `bytes` encode; the
  // start of a character cut off at the end is carried over to the next piece.
  void Append(std::string_view bytes, std::u16string& characters);

  // Appends U+FFFD for each byte still carried: at the end of the output, nothing completes it.
  void Finish(std::u16string& characters);

 private:
  std::string carried_;
};

// Characters read from a console in pieces, as the UTF-8 lines the program reads: a line ends in
// a line feed alone, as when the C library reads a file in text mode, so CR LF becomes LF. A
// surrogate that is not one of a pair becomes U+FFFD.
class ConsoleInputText {
 public:
  // Appends to `bytes` what the carried characters and `characters` make; a high surrogate or a
  // carriage return at the end waits for the next piece, which may complete it.
  void Append(std::u16string_view characters, std::string& bytes);

 private:
  char16_t carried_ = 0;  // 0: none
};
