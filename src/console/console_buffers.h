#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <streambuf>

#include "console/standard_output.h"

// The program's console output: kept in a large buffer (32 KiB) and written to standard output
// (or standard error) in one piece when the buffer is full or when it is flushed, never piece by
// piece.
class StandardOutputBuffer : public std::streambuf {
 public:
  explicit StandardOutputBuffer(StandardStream stream = StandardStream::kOutput);
  StandardOutputBuffer(const StandardOutputBuffer&) = delete;
  StandardOutputBuffer& operator=(const StandardOutputBuffer&) = delete;
  StandardOutputBuffer(StandardOutputBuffer&&) = delete;
  StandardOutputBuffer& operator=(StandardOutputBuffer&&) = delete;
  ~StandardOutputBuffer() override;

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  bool WriteOut();

  static constexpr std::size_t kSize = std::size_t{32} * 1024;
  StandardStream stream_;
  std::array<char, kSize> buffer_{};
};

// std::cout and std::cerr, for as long as it lives, written through the program's own buffers
// where their stream is a console that takes characters (a Windows console), so that it shows the
// characters of their UTF-8; a file or a pipe is left to the C library's streams, which pass every
// byte as it is. std::cerr stays tied to std::cout, so that the two keep the order of the writes.
// At its end the streams get their own buffers back, and the console the last of what was
// written to it.
class ConsoleCharacterStreams {
 public:
  ConsoleCharacterStreams();
  ConsoleCharacterStreams(const ConsoleCharacterStreams&) = delete;
  ConsoleCharacterStreams& operator=(const ConsoleCharacterStreams&) = delete;
  ConsoleCharacterStreams(ConsoleCharacterStreams&&) = delete;
  ConsoleCharacterStreams& operator=(ConsoleCharacterStreams&&) = delete;
  ~ConsoleCharacterStreams();

 private:
  // One stream's buffer of its own, and the stream's buffer from before.
  struct Replaced {
    std::ostream& stream;
    StandardStream which;
    std::optional<StandardOutputBuffer> buffer;
    std::streambuf* before = nullptr;
  };

  static void Take(Replaced& replaced);
  static void GiveBack(Replaced& replaced);

  Replaced output_;
  Replaced error_;
};

// The program's standard input, read in large pieces as it arrives.
class StandardInputBuffer : public std::streambuf {
 protected:
  int_type underflow() override;

 private:
  static constexpr std::size_t kSize = std::size_t{8} * 1024;
  std::array<char, kSize> buffer_{};
};

// Console input that writes out the console output just before a read that would wait: when
// nothing is left in the buffered input and `inputReady` says nothing more is ready either.
// So a person or a program answering prompts always sees the prompt, while input that is all
// there already (a file, a pipe written ahead) never causes a write per read. `beforeWait`, when
// given, runs just before that output is written out, so that what it does is done by the time
// the prompt can be seen.
class FlushBeforeWaitInput : public std::streambuf {
 public:
  FlushBeforeWaitInput(std::streambuf& input, std::ostream& output,
                       std::function<bool()> inputReady, std::function<void()> beforeWait = {});

 protected:
  int_type underflow() override;
  std::streamsize showmanyc() override;

 private:
  static constexpr std::size_t kSize = std::size_t{8} * 1024;
  std::streambuf& input_;
  std::ostream& output_;
  std::function<bool()> inputReady_;
  std::function<void()> beforeWait_;
  std::array<char, kSize> buffer_{};
};
