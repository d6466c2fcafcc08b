#include "storage/file_types.h"

#include <cstdio>

bool CloseFile(std::FILE* file) {
  // The one place a file handle's stream is closed; FileHandle is its owner.
  return std::fclose(file) == 0;  // NOLINT(cppcoreguidelines-owning-memory)
}
