#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstddef>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "console/console_mode.h"
#include "console/standard_output.h"

void PrepareStandardStreams() {
  // Binary mode: a line feed is written as a line feed, never as CR LF.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

bool StandardOutputIsTerminal() {
  // The console, found by its console mode; _isatty would also take the NUL device for one.
  return TakesCharacters(StandardStream::kOutput);
}

namespace {

std::string Utf8Of(const wchar_t* word) {
  // A UTF-16 unit that is not a character (a lone surrogate) becomes U+FFFD.
  const int size = WideCharToMultiByte(CP_UTF8, 0, word, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) {
    return {};
  }
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, word, -1, text.data(), size, nullptr, nullptr);
  text.pop_back();  // its NUL
  return text;
}

struct LocalMemoryFree {
  void operator()(LPWSTR* words) const { LocalFree(static_cast<HLOCAL>(words)); }
};

}  // namespace

std::vector<std::string> CommandLineArguments(std::span<char*> given) {
  int count = 0;
  const std::unique_ptr<LPWSTR, LocalMemoryFree> wideWords(
      CommandLineToArgvW(GetCommandLineW(), &count));
  if (wideWords == nullptr || count < 1) {
    // Not to be expected; the C library's words are the next best.
    const std::span<char*> words = given.empty() ? given : given.subspan(1);
    return {words.begin(), words.end()};
  }
  const std::span<LPWSTR> wide(wideWords.get(), static_cast<std::size_t>(count));
  std::vector<std::string> arguments;
  for (const wchar_t* word : wide.subspan(1)) {
    arguments.push_back(Utf8Of(word));
  }
  return arguments;
}
