#pragma once

#include <cstdio>
#include <filesystem>

#include "storage/file_types.h"

// The file system calls whose form differs between operating systems. Files are always opened in
// binary mode, so that what is written reaches the file byte for byte, and names go to the system
// as they are (wide on Windows), never narrowed on the way.

// Creates the file for writing only when nothing of that name exists yet; null otherwise.
FileHandle CreateNewFileForWriting(const std::filesystem::path& path);

// Creates the file for writing only when nothing of that name exists yet, a link included, with
// rights for its owner alone (exactly 0600 where the system has modes); null otherwise.
FileHandle CreateNewOwnerOnlyFile(const std::filesystem::path& path);

// Puts `from` in the place of `to` in one step. With Existing::kKeep the step itself fails when
// something has the name `to`, however late it appeared: a name is never taken over on a guess.
MoveResult MoveIntoPlace(const std::filesystem::path& from, const std::filesystem::path& to,
                         Existing existing);

// Opens a file for reading, in binary; null when it cannot be opened.
FileHandle OpenFileForReading(const std::filesystem::path& path);

// Asks the operating system to put data on stable storage, so that a save that has been
// reported finished survives a power cut. Each returns false when the device reported an error.

// Writes out the stream's buffer, then the file's data, to the device.
bool SyncFileToDevice(std::FILE& file);

// Makes the folder's list of names durable (after a file in it was created or renamed). A file
// system that cannot do this for folders is not an error.
bool SyncFolderToDevice(const std::filesystem::path& folder);
