#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console_capture.h"
#include "register/containers.h"
#include "storage/herd_file_text.h"

// A fresh folder that is the working folder while the object lives, so that tests can use the
// short file names a user types. Removed with everything in it afterwards.
class ScratchFolder {
 public:
  ScratchFolder()
      : previous_(std::filesystem::current_path()),
        path_(std::filesystem::temp_directory_path() /
              ("herd_file_test_" + std::to_string(std::random_device{}()))) {
    std::filesystem::create_directories(path_);
    std::filesystem::current_path(path_);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ScratchFolder(ScratchFolder&&) = delete;
  ScratchFolder& operator=(ScratchFolder&&) = delete;
  ~ScratchFolder() {
    std::error_code error;
    std::filesystem::current_path(previous_, error);
    std::filesystem::remove_all(path_, error);
  }

  [[nodiscard]] const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// The rights of the name itself (a link's own, not where it leads), without the special bits.
inline std::filesystem::perms ModeOf(const std::filesystem::path& path) {
  return std::filesystem::symlink_status(path).permissions() & std::filesystem::perms::all;
}

inline constexpr std::filesystem::perms kOwnerReadWrite =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

// Sets the umask for as long as it lives, then restores it.
class Umask {
 public:
  explicit Umask(mode_t mask) : previous_(umask(mask)) {}
  Umask(const Umask&) = delete;
  Umask& operator=(const Umask&) = delete;
  Umask(Umask&&) = delete;
  Umask& operator=(Umask&&) = delete;
  ~Umask() { umask(previous_); }

 private:
  mode_t previous_;
};

inline void WriteFile(const std::filesystem::path& name, const std::string& content) {
  std::ofstream(name, std::ios::binary) << content;
}

inline std::string ReadFile(const std::filesystem::path& name) {
  std::ifstream file(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The names in the working folder, hidden ones included, sorted.
inline std::vector<std::string> FolderListing() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Everything a file operation may change in the register: every slot and the count.
struct RegisterState {
  std::vector<FarmAnimal> slots;
  int count = 0;
  bool operator==(const RegisterState&) const = default;
};

inline RegisterState StateOf(const ProcessClass& herd, const Counter& count) {
  RegisterState state;
  for (int slot = 0; slot < herd.GetSize(); ++slot) {
    state.slots.push_back(herd.SlotAt(slot));
  }
  state.count = count.GetCounter();
  return state;
}

// What one file operation printed and returned.
struct OperationRun {
  std::string output;
  int result = 0;
};

// Runs one file operation of `herd` with `input` as the console input.
template <typename Operation>
OperationRun RunWithInput(const std::string& input, ProcessClass& herd, Counter& count,
                          Operation operation) {
  const ConsoleCapture console(input);
  const int result = (herd.*operation)(count);
  return {console.Output(), result};
}

inline const std::string kVerified = "Count has been verified and is correct\n\n";
inline const std::string kAskName = "enter the name of your file\n";

// A register of 5 slots holding the three sample members, which no test file holds.
struct SampleRegister {
  SampleRegister() {
    const ConsoleCapture quiet;
    herd.Fillcontainer(count);
  }

  // Runs one file operation with `name` typed as the file's name.
  OperationRun Run(int (ProcessClass::*operation)(Counter&), const std::string& name) {
    return RunWithInput(name + "\n", herd, count, operation);
  }
  OperationRun Load(const std::string& name) { return Run(&ProcessClass::LoadFromFile, name); }
  OperationRun Save(const std::string& name) { return Run(&ProcessClass::SaveToFile, name); }

  // Runs an operation with `typed` as its console input; an input that ends part way abandons
  // the operation, as the dialogue does.
  void Type(const std::string& typed, const std::function<void()>& operation) const {
    const ConsoleCapture console(typed);
    try {
      operation();
    } catch (const ConsoleInputEnded&) {
      // the operation is abandoned where the input ended
    }
  }

  [[nodiscard]] RegisterState State() const { return StateOf(herd, count); }
  // The register as a herd data file.
  [[nodiscard]] std::string Text() const { return HerdFileText(herd.Members(count)); }

  ProcessClass herd{5};
  Counter count;
};
