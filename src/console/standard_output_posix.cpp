#include <cstdio>
#include <string_view>

#include "console/standard_output.h"

namespace {

std::FILE* FileOf(StandardStream stream) {
  return stream == StandardStream::kOutput ? stdout : stderr;
}

}  // namespace

bool WriteStandardStream(StandardStream stream, std::string_view bytes) {
  std::FILE* file = FileOf(stream);
  const bool written =
      bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fflush(file) == 0 && written;
}

bool TakesCharacters(StandardStream /*stream*/) {
  return false;  // a terminal takes the bytes, and shows them in the user's encoding
}

void EndStandardStream(StandardStream /*stream*/) {}
