// herd-path.exe: what the Windows installer and uninstaller run to change the user's PATH, which
// they cannot do themselves beyond 1,024 characters.
//   herd-path add FOLDER KEY      puts FOLDER on the PATH unless it is there, recording in the
//                                 registry key KEY (of HKEY_CURRENT_USER) whether it added it
//   herd-path remove FOLDER KEY   takes FOLDER off the PATH if the record says it was added
// Exit status: 0 done (or nothing to do), 1 the PATH could not be read or written, 2 a mistyped
// command, 3 the PATH would be longer than Windows allows. It shows nothing: the installer that
// runs it tells the user.
#include <cstddef>
#include <span>
#include <string_view>

#include "installer/path_entries.h"
#include "installer/user_path.h"

namespace {

enum ExitStatus : int { kDone = 0, kFailed = 1, kMistyped = 2, kTooLong = 3 };

// Makes the change and records it: the record of an addition first, so that a PATH is never
// changed without it.
ExitStatus Apply(const PathChange& change, const UserPath& path, std::wstring_view recordKey,
                 bool adding) {
  switch (change.kind) {
    case PathChange::Kind::kNone: return kDone;
    case PathChange::Kind::kTooLong: return kTooLong;
    case PathChange::Kind::kWrite:
    case PathChange::Kind::kDelete: break;
  }
  if (adding && !WritePathRecord(recordKey, change.record)) {
    return kFailed;
  }
  const bool changed = change.kind == PathChange::Kind::kWrite ? WriteUserPath(path, change.value)
                                                               : DeleteUserPath();
  if (!changed) {
    if (adding) {
      WritePathRecord(recordKey, PathRecord::kNothing);
    }
    return kFailed;
  }
  AnnounceEnvironmentChange();
  return adding || WritePathRecord(recordKey, PathRecord::kNothing) ? kDone : kFailed;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::span<wchar_t*> arguments(argv, static_cast<std::size_t>(argc));
  if (arguments.size() != 4) {
    return kMistyped;
  }
  const std::wstring_view command = arguments[1];
  const std::wstring_view folder = arguments[2];
  const std::wstring_view recordKey = arguments[3];
  const bool adding = command == L"add";
  if ((!adding && command != L"remove") || folder.empty() || recordKey.empty()) {
    return kMistyped;
  }
  const PathRecord record = adding ? PathRecord::kNothing : ReadPathRecord(recordKey);
  if (!adding && record == PathRecord::kNothing) {
    return kDone;  // the folder was not added: whatever the PATH holds is the user's
  }
  const UserPath path = ReadUserPath();
  if (!path.readable) {
    return kFailed;
  }
  const FolderTest isFolder = [folder](std::wstring_view entry) {
    return NamesFolder(entry, folder);
  };
  const PathChange change =
      adding ? AddFolder(path.text, folder, isFolder) : RemoveFolder(path.text, record, isFolder);
  return Apply(change, path, recordKey, adding);
}
