#pragma once

#include <cstdio>
#include <filesystem>

// Asks the operating system to put data on stable storage, so that a save that has been
// reported finished survives a power cut. Each returns false when the device reported an error.

// Writes out the stream's buffer, then the file's data, to the device.
bool SyncFileToDevice(std::FILE& file);

// Makes the folder's list of names durable (after a file in it was created or renamed). A file
// system that cannot do this for folders is not an error.
bool SyncFolderToDevice(const std::filesystem::path& folder);
