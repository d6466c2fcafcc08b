/*
 * Turns the facts about a recovery copy into lines of text and back. CopyFactsText and
 * ReadCopyFacts share the same opening words, by which a line is recognised; lines that open
 * otherwise are passed over, and a later line of a kind replaces an earlier one.
 */
#include "recovery/copy_facts.h"

#include <cstddef>
#include <sstream>
#include <string>
#include <string_view>

#include "storage/file_access.h"
#include "text/number_text.h"

namespace {

constexpr std::string_view kReplacedBy = "replaced by loading ";
constexpr std::string_view kLastChanged = "last changed ";
// Far more than a file name a user can type and a moment take.
constexpr std::size_t kLargestSideFile = 4096;

std::optional<std::time_t> Moment(std::string_view digits) {
  const std::optional<long long> seconds = WholeFromText<long long>(digits);
  return seconds ? std::optional<std::time_t>(static_cast<std::time_t>(*seconds)) : std::nullopt;
}

}  // namespace

std::string CopyFactsText(const CopyFacts& facts) {
  std::string text;
  // Facts that are not known get no line, so a CopyFacts without any gives an empty text.
  if (!facts.replacedBy.empty()) {
    text += std::string(kReplacedBy) + facts.replacedBy + '\n';
  }
  if (facts.lastChanged) {
    text += std::string(kLastChanged) + std::to_string(*facts.lastChanged) + '\n';
  }
  return text;
}

CopyFacts ReadCopyFacts(const std::filesystem::path& about) {
  CopyFacts facts;
  if (!IsPlainFile(about)) {
    return facts;  // none, or not a file of the program's: a link is never read
  }
  const FileText read = ReadRegularFile(about, kLargestSideFile);
  std::istringstream lines(read.text);
  for (std::string line; std::getline(lines, line);) {
    const std::string_view fact(line);
    if (fact.starts_with(kReplacedBy)) {
      facts.replacedBy = fact.substr(kReplacedBy.size());
    } else if (fact.starts_with(kLastChanged)) {
      // Digits that cannot be read as a whole number leave the moment unknown, even after an
      // earlier readable line.
      facts.lastChanged = Moment(fact.substr(kLastChanged.size()));
    }
  }
  return facts;
}
