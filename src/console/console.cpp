#include "console/console.h"

#include <iostream>
#include <istream>
#include <ostream>
#include <streambuf>

#include "text/characters.h"
#include "text/number_text.h"

namespace {

// How much of a line a failed read discards at most.
constexpr std::streamsize kDiscardLimit = 80;

Console* boundConsole = nullptr;

using Traits = std::istream::traits_type;

// One number, as the stream's extraction reads it.
bool Extract(std::istream& in, int& value) {
  return static_cast<bool>(ExtractInt(in, value));
}

bool Extract(std::istream& in, float& value) {
  return static_cast<bool>(ExtractFloat(in, value));
}

}  // namespace

Console::Console(std::istream& in, std::ostream& out) : in_(in), out_(out) {}

int Console::ReadIntLoop(std::string_view retryText, RestOfLine rest) {
  return ReadNumberLoop<int>(retryText, rest);
}

float Console::ReadFloatLoop(std::string_view retryText, RestOfLine rest) {
  return ReadNumberLoop<float>(retryText, rest);
}

template <typename Number>
Number Console::ReadNumberLoop(std::string_view retryText, RestOfLine rest) {
  Number value{};
  for (;;) {
    SkipBlanksOrEnd();
    if (Extract(in_, value)) {
      break;
    }
    ClearAndDiscardLine();
    out_ << retryText;
  }
  if (rest == RestOfLine::kDiscard) {
    in_.ignore(kDiscardLimit, '\n');
  }
  return value;
}

int Console::ReadSingleInt() {
  // An out-of-range number fails too, so the extractor's clamped value never gets through.
  return TryReadSingleInt().value_or(0);
}

std::optional<int> Console::TryReadSingleInt() {
  SkipBlanksOrEnd();
  int value = 0;
  if (!Extract(in_, value)) {
    ClearAndDiscardLine();
    return std::nullopt;
  }
  return value;
}

std::string Console::ReadLine() {
  BeginRead();
  std::string line;
  if (!std::getline(in_, line)) {
    throw ConsoleInputEnded{};
  }
  return line;
}

void Console::DropOneChar() {
  BeginRead();
  if (in_.get() == std::istream::traits_type::eof()) {
    throw ConsoleInputEnded{};
  }
}

std::string Console::ReadWord() {
  SkipBlanksOrEnd();
  std::string word;
  in_ >> word;
  return word;
}

void Console::Flush() {
  out_.flush();
}

// Showing the output before a read that waits is the input stream's part (FlushBeforeWaitInput).
void Console::BeginRead() {
  ++reads_;
}

// Skips what a formatted read would skip; the input has ended when nothing else is left.
void Console::SkipBlanksOrEnd() {
  BeginRead();
  if (!in_.good()) {
    throw ConsoleInputEnded{};
  }
  // What std::ws skips in the "C" locale, without its look-up of the locale on every read.
  std::streambuf& buffer = *in_.rdbuf();
  auto next = buffer.sgetc();
  while (!Traits::eq_int_type(next, Traits::eof()) && IsBlank(Traits::to_char_type(next))) {
    next = buffer.snextc();
  }
  if (Traits::eq_int_type(next, Traits::eof())) {
    in_.setstate(std::ios::eofbit);
    throw ConsoleInputEnded{};
  }
}

void Console::ClearAndDiscardLine() {
  in_.clear();
  in_.ignore(kDiscardLimit, '\n');
}

Console& TheConsole() {
  if (boundConsole == nullptr) {
    static Console standard(std::cin, std::cout);
    return standard;
  }
  return *boundConsole;
}

ConsoleBinding::ConsoleBinding(Console& console) : previous_(boundConsole) {
  boundConsole = &console;
}

ConsoleBinding::~ConsoleBinding() {
  boundConsole = previous_;
}
