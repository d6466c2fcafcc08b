#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

// The user's own folder for what the program keeps between runs, and the few facts about the
// running process and the calendar that name and date what it keeps there.

// The program's folder in the user's state folder: $XDG_STATE_HOME/herd (or ~/.local/state/herd
// when that is not set) on Linux, %LOCALAPPDATA%\herd on Windows. None when the environment names
// no absolute folder: a relative one would lead into the working folder.
std::optional<std::filesystem::path> HerdStateFolder();

// What to set so that HerdStateFolder finds a folder, for a message that it found none.
std::string StateFolderVariables();

// What was found of the program's own folder.
enum class OwnFolder {
  kReady,           // a folder of the user's, for the user alone (mode 0700 where there are modes)
  kMissing,         // there is none (and none was to be made)
  kOtherOwner,      // it belongs to another user, or is a link to such a folder: it is not used
  kNotUsable,       // it could not be made, or is not a folder
  kNotPrivate,      // it is the user's, but its rights could not be narrowed to the owner's
  kShared,          // it is the user's, but a folder others may use too (its sticky bit is set)
  kLinkNotPrivate,  // a link to a folder of the user's that is not the user's alone
};

// Makes sure that `folder` is the user's own and private: with `create`, it and each missing
// folder above it are made first (for the owner alone). Only a folder itself (not a link) that
// is the user's and has no sticky bit is narrowed to the owner's rights (0700) when they are
// wider: a shared folder, such as /tmp, is left as it is and not used. A link is
// followed only to a folder of the user's that is private already; no mode is changed through
// it.
OwnFolder PrepareOwnFolder(const std::filesystem::path& folder, bool create);

// The number of this process, which no other running process shares.
unsigned long CurrentProcessId();

// True when a process of that number is running (a number may be used again once its process
// has ended).
bool ProcessIsRunning(unsigned long id);

// When the running process of that number started; none when that cannot be told.
std::optional<std::time_t> ProcessStart(unsigned long id);

// True when the process that had the number `id` at the moment `madeAt`, when it made something
// named after it, may still be running: a process of that number runs, it is not this one, and
// it did not start after that moment (such a one was given the number again). A process whose
// start cannot be told may be that one.
bool MakerMayBeRunning(unsigned long id, std::time_t madeAt);

// A moment in calendar form, as Coordinated Universal Time and as the local time; the local time
// is none for a moment that the system's calendar cannot show (far beyond any year of four
// digits).
std::tm UniversalTime(std::time_t moment);
std::optional<std::tm> LocalTime(std::time_t moment);

// When a file's content last changed.
std::optional<std::time_t> LastWriteTime(const std::filesystem::path& file);

// When the content of a regular file of its own (a link is not followed) last changed; none for
// any other name.
std::optional<std::time_t> OwnFileWriteTime(const std::filesystem::path& file);
