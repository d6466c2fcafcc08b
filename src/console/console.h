#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

// The program's one door to the console: the ways a value is read from the keyboard, the output
// stream, and what happens when the input has ended. Every operation reads through it. When the
// output must be seen before a read waits, the input stream sees to it (console_buffers.h).
class Console {
 public:
  // What a numeric read loop does with the rest of the line after a number was read.
  enum class RestOfLine { kKeep, kDiscard };

  Console(std::istream& in, std::ostream& out);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;
  Console(Console&&) = delete;
  Console& operator=(Console&&) = delete;
  ~Console() = default;

  std::ostream& Out() { return out_; }

  // The numeric read loop: retries with `retryText` until a number is read.
  int ReadIntLoop(std::string_view retryText, RestOfLine rest);
  float ReadFloatLoop(std::string_view retryText, RestOfLine rest);

  // The single read: one try; a failed read gives 0 and discards the rest of the line.
  int ReadSingleInt();
  // The same single read, telling a failed one (its line already discarded) from a typed 0.
  std::optional<int> TryReadSingleInt();

  // All characters up to the next line feed, which is consumed and not stored.
  std::string ReadLine();

  // Drops the one pending character (the line end left by a numeric read).
  void DropOneChar();

  // One blank-delimited word; the blank that ends it stays in the input.
  std::string ReadWord();

  // Writes out what is buffered; done at the end of a run.
  void Flush();

  // How many reads have been made, retries included; for measuring how output is written.
  [[nodiscard]] long ReadCount() const { return reads_; }

 private:
  template <typename Number>
  Number ReadNumberLoop(std::string_view retryText, RestOfLine rest);
  void BeginRead();
  void SkipBlanksOrEnd();
  void ClearAndDiscardLine();

  std::istream& in_;
  std::ostream& out_;
  long reads_ = 0;
};

// Thrown by a console read that finds the input at its end; caught only where the run ends: at
// the register's size, and around the menus (so that the recovery keeper still has its last word).
struct ConsoleInputEnded {};

// The console every operation uses. Bound by `ConsoleBinding`.
Console& TheConsole();

// Binds a console for as long as it lives, then restores the previous one.
class ConsoleBinding {
 public:
  explicit ConsoleBinding(Console& console);
  ConsoleBinding(const ConsoleBinding&) = delete;
  ConsoleBinding& operator=(const ConsoleBinding&) = delete;
  ConsoleBinding(ConsoleBinding&&) = delete;
  ConsoleBinding& operator=(ConsoleBinding&&) = delete;
  ~ConsoleBinding();

 private:
  Console* previous_;
};
