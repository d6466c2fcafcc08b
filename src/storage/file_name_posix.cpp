/*
 * Makes the path from the bytes given, without converting them.
 */
#include <filesystem>
#include <string_view>

#include "storage/file_name.h"

std::filesystem::path PathFromUtf8(std::string_view name) {
  return {name};
}
