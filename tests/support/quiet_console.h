#pragma once

#include <istream>
#include <ostream>
#include <streambuf>

#include "console/console.h"

// Swallows the console output while still running all the formatting that produces it.
class DiscardingBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char_type* /*s*/, std::streamsize n) override { return n; }
};

// A console that reads `in` and discards what it prints, bound for as long as it lives.
class QuietConsole {
 public:
  explicit QuietConsole(std::istream& in)
      : out_(&discard_), console_(in, out_), binding_(console_) {}

  Console& Bound() { return console_; }

 private:
  DiscardingBuffer discard_;
  std::ostream out_;
  Console console_;
  ConsoleBinding binding_;
};
