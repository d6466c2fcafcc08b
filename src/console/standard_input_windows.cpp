#include <io.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <string>
#include <string_view>

#include "console/console_text.h"
#include "console/standard_input.h"

namespace {

// Standard input when it is a console: read as characters, which the program is given as UTF-8,
// whatever the console's code page.
class ConsoleInput {
 public:
  // The console of standard input; none when standard input is a file or a pipe.
  static ConsoleInput* Find() {
    static ConsoleInput input(GetStdHandle(STD_INPUT_HANDLE));
    return input.isConsole_ ? &input : nullptr;
  }

  std::size_t Read(char* buffer, std::size_t size) {
    if (taken_ == pending_.size() && !ReadMore()) {
      return 0;
    }
    const std::size_t count = std::min(size, pending_.size() - taken_);
    std::copy_n(pending_.begin() + static_cast<std::ptrdiff_t>(taken_), count, buffer);
    taken_ += count;
    return count;
  }

 private:
  explicit ConsoleInput(HANDLE handle) : handle_(handle) {
    DWORD mode = 0;
    isConsole_ = GetConsoleMode(handle, &mode) != 0;
  }

  // Reads characters until some UTF-8 is made of them; false at the end of the input or on an
  // error. As when the console's input is read as bytes, a line that begins with Ctrl+Z ends it.
  bool ReadMore() {
    pending_.clear();
    taken_ = 0;
    while (pending_.empty()) {
      std::array<char16_t, 4096> characters{};
      DWORD got = 0;
      if (ReadConsoleW(handle_, characters.data(), static_cast<DWORD>(characters.size()), &got,
                       nullptr) == 0 ||
          got == 0) {
        return false;
      }
      const std::u16string_view read(characters.data(), got);
      if (atLineStart_ && read.front() == kEndOfFile) {
        return false;
      }
      atLineStart_ = read.back() == u'\n';
      text_.Append(read, pending_);
    }
    return true;
  }

  static constexpr char16_t kEndOfFile = 0x1A;  // Ctrl+Z
  HANDLE handle_;
  bool isConsole_ = false;
  bool atLineStart_ = true;
  ConsoleInputText text_;
  std::string pending_;
  std::size_t taken_ = 0;
};

}  // namespace

// The console, pipes and files give no common way to look ahead without reading.
bool StandardInputReady() {
  return false;
}

std::size_t ReadStandardInput(char* buffer, std::size_t size) {
  if (ConsoleInput* console = ConsoleInput::Find()) {
    return console->Read(buffer, size);
  }
  const int got = _read(0, buffer, static_cast<unsigned int>(std::min<std::size_t>(size, INT_MAX)));
  return got > 0 ? static_cast<std::size_t>(got) : 0;
}
