#pragma once

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "storage/file_operations.h"

// A private working folder for a fuzz run: created once, entered, and emptied before each input
// so that no file from one input can change how the next one behaves.
class FuzzFolder {
 public:
  FuzzFolder()
      : path_(std::filesystem::temp_directory_path() /
              ("herd-fuzz-" + std::to_string(std::random_device{}()))) {
    std::filesystem::create_directories(path_);
    std::filesystem::current_path(path_);
  }

  [[nodiscard]] const std::filesystem::path& Path() const { return path_; }

  static void Empty() {
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      std::filesystem::remove_all(entry.path());
    }
  }

 private:
  std::filesystem::path path_;
};

// The file operations of a fuzz run, which keep every file in its folder: a name typed as it is
// (relative) may hold no "/", no backslash and no "..", so that an input with dates in it, which
// hold "/", is fuzzed too without any file elsewhere ever being read or written; a full path may
// only lead into the folder (where the recovery copies' state folder is). Nothing is put on
// stable storage, which only the disk would notice.
class FuzzFileOperations : public FileOperations {
 public:
  explicit FuzzFileOperations(const FuzzFolder& folder) : folder_(folder.Path().string() + "/") {}

  bool MayUse(const std::filesystem::path& path) override {
    const std::string name = path.string();
    if (name.find("..") != std::string::npos || name.find('\\') != std::string::npos) {
      return false;
    }
    return path.is_absolute() ? name.starts_with(folder_) : name.find('/') == std::string::npos;
  }
  bool Sync(std::FILE& /*file*/) override { return true; }
  bool SyncFolder(const std::filesystem::path& /*folder*/) override { return true; }

 private:
  std::string folder_;
};
