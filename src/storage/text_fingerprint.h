#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

// The size and hash of a text, kept instead of the text to tell later whether a text, or a file's
// content, is that text still: one of another size never is, and one of the same size is when
// its hash agrees.
class TextFingerprint {
 public:
  explicit TextFingerprint(std::string_view text);

  [[nodiscard]] std::size_t Size() const { return size_; }
  // Whether `text` has this fingerprint; a text of another size is not hashed at all.
  [[nodiscard]] bool Matches(std::string_view text) const;
  bool operator==(const TextFingerprint&) const = default;

 private:
  std::size_t size_;
  std::size_t hash_;
};

// True when `file` is a file of its own (no link) whose content has that fingerprint; no more of
// it is read than a text of that size and one byte.
bool PlainFileHolds(const std::filesystem::path& file, const TextFingerprint& fingerprint);
