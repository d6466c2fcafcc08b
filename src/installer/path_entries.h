#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The user's PATH as the registry holds it, a list of folders separated by ";", and what the
// installer does to it: its folder added once at the end, and taken out again only if it was the
// installer that added it. Every other character of the value stays as it is (variables
// unexpanded, empty entries and a ";" at the end included), so that adding and then removing the
// folder gives back the very value from before. The text is Windows' wide text (UTF-16).

// The longest value the environment can hold, in characters (32,767 with its terminating NUL).
inline constexpr std::size_t kLongestPath = 32766;

// What the installer did to the PATH, recorded for the uninstaller.
// The numbers are those stored.
enum class PathRecord {
  kNothing = 0,   // the folder was on the PATH already, or the install has not run
  kAppended = 1,  // the folder was added to the value
  kCreated = 2,   // there was no value: it was made holding the folder alone
};

// Whether an entry of the PATH names the installer's folder.
using FolderTest = std::function<bool(std::wstring_view entry)>;

// What a run of the installer or the uninstaller does to the value.
struct PathChange {
  enum class Kind {
    kNone,     // leave the value as it is
    kWrite,    // write `value`
    kDelete,   // delete the value
    kTooLong,  // adding the folder would make the value longer than kLongestPath: leave it
  };
  Kind kind = Kind::kNone;
  std::wstring value;
  PathRecord record = PathRecord::kNothing;  // recorded after a write or a delete
};

// Whether two entries name the same folder: the same but for the case of letters (as `sameText`
// compares them) and a backslash at the end of either.
bool SameFolder(std::wstring_view entry, std::wstring_view folder,
                const std::function<bool(std::wstring_view, std::wstring_view)>& sameText);

// The change that puts the folder on the PATH (none: there is no value) unless it is there
// already. It is added as the last entry, after a ";"; where the value ends in ";", the folder is
// followed by one instead, so that the value still ends as it did.
PathChange AddFolder(const std::optional<std::wstring>& path, std::wstring_view folder,
                     const FolderTest& isFolder);

// The change that takes the folder off the PATH again when the record says that the installer
// added it: its last entry, with the ";" that was added with it. A value that the installer made
// and that holds nothing else is deleted.
PathChange RemoveFolder(const std::optional<std::wstring>& path, PathRecord record,
                        const FolderTest& isFolder);
