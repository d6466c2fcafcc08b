#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

// What a recovery copy's side file tells that a herd data file cannot hold, one fact a line:
//   replaced by loading herd.txt
//   last changed 1710410520
// (the moment in seconds since 1970, UTC). A fact that is missing or cannot be read is not known.
struct CopyFacts {
  // The name, as typed, of the file whose load replaced the register; empty when none did.
  std::string replacedBy;
  // When the register last changed before it was copied.
  std::optional<std::time_t> lastChanged;

  bool operator==(const CopyFacts&) const = default;
};

std::string CopyFactsText(const CopyFacts& facts);

// The facts of a side file; none are known when it is missing, unreadable or larger than any
// side file the program writes.
CopyFacts ReadCopyFacts(const std::filesystem::path& about);
