#pragma once

#include <cstddef>
#include <string>

#include "storage/herd_file_text.h"

// A recovery copy as the herd data file's writer makes it of the records that option 2 reads
// from it, so that a copy written out is byte for byte what a save writes.
struct SavedForm {
  std::string text;
  std::size_t records = 0;
  // What is wrong with the copy when its bytes are not exactly `text` ("has 12 bytes after its
  // last record"), or when option 2 would refuse it; empty when they are.
  std::string wrong;
};

SavedForm AsSaved(const std::string& copy);

// What a copy holds, read as option 2 reads a herd data file.
HerdFileContent CopyContent(const std::string& copy);
