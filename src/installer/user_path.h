#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "installer/path_entries.h"

// The user's PATH in the registry (HKEY_CURRENT_USER\Environment, the value Path), read and
// written exactly as the registry holds it, and the installer's record of what it did to it.

// The value as read, with what a write needs to keep it as it was.
struct UserPath {
  bool readable = false;             // false: it could not be read, or it is not text
  std::optional<std::wstring> text;  // none: there is no such value
  bool expandable = true;            // REG_EXPAND_SZ rather than REG_SZ
  bool endsInNul = true;             // whether its bytes end in a NUL, as text written usually does
};

UserPath ReadUserPath();

// Writes the text as the value, of the type that `before` had and ending as it did.
bool WriteUserPath(const UserPath& before, std::wstring_view text);

bool DeleteUserPath();

// Tells the programs that are running, Explorer among them, that the environment has changed, so
// that a command prompt started afterwards has the new PATH.
void AnnounceEnvironmentChange();

// Whether an entry of the PATH names the folder: compared as Windows compares file names (without
// regard to case), and with the entry's variables expanded as well.
bool NamesFolder(std::wstring_view entry, std::wstring_view folder);

// The record, in the given key of HKEY_CURRENT_USER (the installer's uninstall key).
PathRecord ReadPathRecord(std::wstring_view key);
bool WritePathRecord(std::wstring_view key, PathRecord record);
