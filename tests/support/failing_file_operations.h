/*
 * Stands in for the real file operations in tests and makes one step, chosen at construction, fail
 * on every call. The other steps go to the base class and touch real files, so the code under test
 * reaches the failing step with the disk in a true state.
 */
#pragma once

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "storage/file_operations.h"

enum class FailingStep {
  kCreate,
  kWrite,
  kSync,
  kClose,
  kPermissions,
  kRename,
  kSyncFolder,
  kLookUp,      // a folder that cannot be searched
  kNamesTaken,  // a folder where every name asked for is taken already
};

// The real file operations, except that one step fails the way a full or broken device, or a
// hostile folder, would.
class FailingFileOperations : public FileOperations {
 public:
  explicit FailingFileOperations(FailingStep step) : step_(step) {}

  // A null handle reports the failure, and no file is made.
  FileHandle CreateNew(const std::filesystem::path& path) override {
    return step_ == FailingStep::kCreate ? nullptr : FileOperations::CreateNew(path);
  }
  FileHandle CreateNewOwnerOnly(const std::filesystem::path& path) override {
    return step_ == FailingStep::kCreate ? nullptr : FileOperations::CreateNewOwnerOnly(path);
  }
  // With kNamesTaken every path counts as taken, without an error, so a search for a free name
  // never succeeds.
  NameLookup LookUp(const std::filesystem::path& path) override {
    switch (step_) {
      case FailingStep::kLookUp:
        return {NameUse::kUnknown, std::make_error_code(std::errc::permission_denied)};
      case FailingStep::kNamesTaken: return {NameUse::kTaken, {}};
      default: return FileOperations::LookUp(path);
    }
  }
  // Leaves a half-written file behind, as a full device might: of 100 bytes, 50 are written before
  // false is returned.
  bool Write(std::FILE& file, std::string_view bytes) override {
    if (step_ == FailingStep::kWrite) {
      FileOperations::Write(file, bytes.substr(0, bytes.size() / 2));
      return false;
    }
    return FileOperations::Write(file, bytes);
  }
  // The failing step short-circuits, so the real sync is not run.
  bool Sync(std::FILE& file) override {
    return step_ != FailingStep::kSync && FileOperations::Sync(file);
  }
  // The real close comes first because this call owns the handle; the failure is reported only
  // once the file is closed.
  bool Close(FileHandle file) override {
    return FileOperations::Close(std::move(file)) && step_ != FailingStep::kClose;
  }
  bool CopyPermissions(const std::filesystem::path& from,
                       const std::filesystem::path& to) override {
    return step_ != FailingStep::kPermissions && FileOperations::CopyPermissions(from, to);
  }
  // On failure nothing is moved, so both paths stay as they were.
  MoveResult Move(const std::filesystem::path& from, const std::filesystem::path& to,
                  Existing existing) override {
    return step_ == FailingStep::kRename ? MoveResult::kFailed
                                         : FileOperations::Move(from, to, existing);
  }
  bool SyncFolder(const std::filesystem::path& folder) override {
    return step_ != FailingStep::kSyncFolder && FileOperations::SyncFolder(folder);
  }

 private:
  FailingStep step_;
};
