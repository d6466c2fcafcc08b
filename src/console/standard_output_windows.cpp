#include <windows.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "console/console_text.h"
#include "console/standard_output.h"

namespace {

// One standard stream: its file, and its console when it is one.
struct StreamTarget {
  std::FILE* file = nullptr;
  HANDLE console = nullptr;  // none: not a console
  ConsoleOutputText text;
};

StreamTarget MakeTarget(std::FILE* file, DWORD handleNumber) {
  // Only a console has a console mode; a file, a pipe and the NUL device have none.
  HANDLE handle = GetStdHandle(handleNumber);
  DWORD mode = 0;
  const bool console = GetConsoleMode(handle, &mode) != 0;
  return StreamTarget{file, console ? handle : nullptr, ConsoleOutputText{}};
}

StreamTarget& TargetOf(StandardStream stream) {
  static std::array<StreamTarget, 2> targets{MakeTarget(stdout, STD_OUTPUT_HANDLE),
                                             MakeTarget(stderr, STD_ERROR_HANDLE)};
  return targets[stream == StandardStream::kOutput ? 0 : 1];
}

bool WriteCharacters(HANDLE console, std::u16string_view characters) {
  // Older consoles take a few thousand characters at most in one write.
  constexpr std::size_t kLargestWrite = 8192;
  while (!characters.empty()) {
    const auto count = static_cast<DWORD>(std::min(characters.size(), kLargestWrite));
    DWORD written = 0;
    if (WriteConsoleW(console, characters.data(), count, &written, nullptr) == 0 || written == 0) {
      return false;
    }
    characters.remove_prefix(written);
  }
  return true;
}

}  // namespace

bool WriteStandardStream(StandardStream stream, std::string_view bytes) {
  StreamTarget& target = TargetOf(stream);
  if (target.console != nullptr) {
    std::u16string characters;
    target.text.Append(bytes, characters);
    return WriteCharacters(target.console, characters);
  }
  const bool written =
      bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), target.file) == bytes.size();
  return std::fflush(target.file) == 0 && written;
}

bool TakesCharacters(StandardStream stream) {
  return TargetOf(stream).console != nullptr;
}

void EndStandardStream(StandardStream stream) {
  StreamTarget& target = TargetOf(stream);
  if (target.console != nullptr) {
    std::u16string characters;
    target.text.Finish(characters);
    WriteCharacters(target.console, characters);
  }
}
