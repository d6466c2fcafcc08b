#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/farm_animal.h"
#include "storage/safe_file_write.h"

// The files of the commands. Each function says on `err` what went wrong, naming the file, and
// reports failure to its caller.

// A file's name as a message may show it: outside text, made safe for a terminal (SafeText).
std::string Shown(const std::filesystem::path& path);

// A file's name as a command that a message suggests shows it: Shown, and in double quotes when it
// holds a blank or another character that a shell would read, so that the command can be typed as
// it stands.
std::string ShownInCommand(const std::filesystem::path& path);

// The whole content of a regular file of at most `largest` bytes.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::size_t largest,
                                         std::ostream& err);

// Whether a herd data file that holds no records (empty, or a count of 0) is refused or read as
// a herd of no animals.
enum class NoRecords { kRefused, kAccepted };

// The records of a herd data file, read as option 2 of the main menu reads it (a file above
// kLargestHerdFile is refused unread); none when the file cannot be used, which has been said,
// followed by "; " and `notDone`, or when it is a CSV or spreadsheet file (RefuseOtherKind).
std::optional<std::vector<FarmAnimal>> ReadHerdDataFile(const std::filesystem::path& path,
                                                        std::string_view notDone, std::ostream& err,
                                                        NoRecords noRecords = NoRecords::kRefused);

// True, once said, when a file of that name exists and may not be replaced (commands replace a
// file only when told so with --replace). Checked before the work, so that nothing is done in
// vain; the write itself refuses such a name again at its last step.
bool RefuseExisting(const std::filesystem::path& path, Existing existing, std::ostream& err);

// Puts `content` in the file's place through the same safe replace as a save.
bool WriteFileSafely(const std::filesystem::path& path, std::string_view content, Existing existing,
                     std::ostream& err);

// Puts what `write` writes to its stream in the file's place, through the same safe replace: the
// content goes out to the temporary file as it is written, never held whole. A failed write is
// seen however `write` ends, and the file is then as it was.
bool WriteFileSafely(const std::filesystem::path& path,
                     const std::function<void(std::ostream&)>& write, Existing existing,
                     std::ostream& err);

// Writes what `write` writes to `file` through the safe replace and then says how many animals it
// holds (ReportWritten), or to `out` when there is no file: the one way export and report put out
// their text, which goes out as it is written. `text` names it where standard output fails ("the
// CSV text"). Returns the exit status.
int WriteToFileOrOutput(const std::optional<std::filesystem::path>& file, Existing existing,
                        const std::function<void(std::ostream&)>& write, std::string_view text,
                        std::size_t animals, std::ostream& out, std::ostream& err);

// True, once said, when both names lead to the same file: a command never writes what it reads.
bool RefuseSameFile(const std::filesystem::path& read, const std::filesystem::path& written,
                    std::ostream& err);

// "FILE: N animals written".
void ReportWritten(std::ostream& out, const std::filesystem::path& file, std::size_t animals);
