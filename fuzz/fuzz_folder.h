#pragma once

#include <filesystem>
#include <random>
#include <streambuf>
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

// Swallows the console output while still running all the formatting that produces it.
class DiscardingBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char_type* /*s*/, std::streamsize n) override { return n; }
};
