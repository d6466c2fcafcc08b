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

// Creates the folder and each missing folder above it, readable by the owner only (mode 0700)
// where the system has modes. True when the folder is there afterwards.
bool MakeOwnerOnlyFolder(const std::filesystem::path& folder);

// The number of this process, which no other running process shares.
unsigned long CurrentProcessId();

// True when a process of that number is running (a number may be used again once its process
// has ended).
bool ProcessIsRunning(unsigned long id);

// A moment in calendar form, as Coordinated Universal Time and as the local time.
std::tm UniversalTime(std::time_t moment);
std::tm LocalTime(std::time_t moment);

// When a file's content last changed.
std::optional<std::time_t> LastWriteTime(const std::filesystem::path& file);
