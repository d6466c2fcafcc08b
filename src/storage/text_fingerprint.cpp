/*
 * Reduces a text to its length and hash, and checks another text or a plain file's content against
 * them.
 */
#include "storage/text_fingerprint.h"

#include <functional>

#include "storage/file_access.h"

namespace {

std::size_t HashOf(std::string_view text) {
  // The standard promises equal hashes only within one run of the program, so a fingerprint means
  // nothing to a later run.
  return std::hash<std::string_view>{}(text);
}

}  // namespace

TextFingerprint::TextFingerprint(std::string_view text) : size_(text.size()), hash_(HashOf(text)) {}

bool TextFingerprint::Matches(std::string_view text) const {
  return text.size() == size_ && HashOf(text) == hash_;
}

bool PlainFileHolds(const std::filesystem::path& file, const TextFingerprint& fingerprint) {
  if (!IsPlainFile(file)) {
    return false;
  }
  const FileText read = ReadRegularFile(file, fingerprint.Size());
  return read.problem == ReadProblem::kNone && fingerprint.Matches(read.text);
}
