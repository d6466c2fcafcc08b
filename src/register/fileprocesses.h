#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "register/animal_container.h"
#include "register/replacement_watcher.h"
#include "storage/text_fingerprint.h"

// The herd register's files: the herd data file (save and load) and the printed report.
class Fileprocesses : public AnimalContainer {
 public:
  explicit Fileprocesses(int theSize) : AnimalContainer(theSize) {}
  // A copy is a register of its own: whoever watches the original does not watch the copy.
  Fileprocesses(const Fileprocesses& RHS) : AnimalContainer(RHS), saved_(RHS.saved_) {}
  Fileprocesses& operator=(const Fileprocesses& RHS);
  Fileprocesses(Fileprocesses&&) = delete;
  Fileprocesses& operator=(Fileprocesses&&) = delete;
  ~Fileprocesses() override = default;

  int SaveToFile(Counter& CountFilled);
  int LoadFromFile(Counter& CountFilled);
  int PrintAsReport(Counter& CountFilled);

  // From now on `watcher` (none: nobody) hears before a load replaces the register, and may
  // refuse it; it must outlive that.
  void SetReplacementWatcher(ReplacementWatcher* watcher) { watcher_ = watcher; }

  // True when nothing changed since the last save or load: the register holds what that file
  // holds. Asks no more than two numbers, so it may be asked often.
  [[nodiscard]] bool UnchangedSinceSaved(const Counter& CountFilled) const;
  // True when `herdFileText`, the register as a herd data file, is what the last save wrote or
  // what the last load read (as a save would write it): the register may have changed and changed
  // back since.
  [[nodiscard]] bool EqualsLastSaved(const Counter& CountFilled,
                                     std::string_view herdFileText) const;

 private:
  // The register as the last save or load left it.
  struct SavedState {
    std::uint64_t revision = 0;
    int count = 0;
    TextFingerprint text;  // the register as a herd data file
  };
  void RememberSaved(const Counter& CountFilled, std::string_view herdFileText);

  // False when the watcher refuses a load of these records over the register.
  bool MayBeReplaced(std::string_view fileName, MemberView records);
  // The register takes exactly these records; every later slot becomes empty.
  void ReplaceMembers(const std::vector<FarmAnimal>& records, Counter& CountFilled);

  std::optional<SavedState> saved_;
  ReplacementWatcher* watcher_ = nullptr;
};
