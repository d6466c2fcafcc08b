#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <ostream>
#include <streambuf>

// The program's console output: kept in a large buffer (32 KiB) and written to standard output in
// one piece when the buffer is full or when it is flushed, never piece by piece.
class StandardOutputBuffer : public std::streambuf {
 public:
  StandardOutputBuffer();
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
  std::array<char, kSize> buffer_{};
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
