#include <io.h>

#include <algorithm>
#include <climits>

#include "console/standard_input.h"

// The console, pipes and files give no common way to look ahead without reading.
bool StandardInputReady() {
  return false;
}

std::size_t ReadStandardInput(char* buffer, std::size_t size) {
  const int got = _read(0, buffer, static_cast<unsigned int>(std::min<std::size_t>(size, INT_MAX)));
  return got > 0 ? static_cast<std::size_t>(got) : 0;
}
