#pragma once

#include <filesystem>
#include <random>
#include <string>

// A private working folder for a fuzz run: created once, entered, and emptied before each input
// so that no file from one input can change how the next one behaves.
class FuzzFolder {
 public:
  FuzzFolder() {
    std::random_device random;
    const auto path =
        std::filesystem::temp_directory_path() / ("herd-fuzz-" + std::to_string(random()));
    std::filesystem::create_directories(path);
    std::filesystem::current_path(path);
  }

  static void Empty() {
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      std::filesystem::remove_all(entry.path());
    }
  }
};
