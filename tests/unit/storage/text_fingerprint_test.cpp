/*
 * Checks that a fingerprint matches its own text and no near miss, first against strings and then
 * against files on disk. The near misses keep the size and change one character, or add or drop
 * one at an end.
 */
#include "storage/text_fingerprint.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "file_test_support.h"

namespace fs = std::filesystem;

namespace {

const std::string kText = "3\n000000000001\nMary Byrne\n";

TEST(TextFingerprint, TellsTheTextFromAnyOtherOfItsSizeOrAnother) {
  const TextFingerprint fingerprint(kText);
  EXPECT_TRUE(fingerprint.Matches(kText));
  EXPECT_EQ(fingerprint, TextFingerprint(std::string(kText)));
  std::string changed = kText;
  // Turns one zero of the second line into a 2, so the size stays the same and only the content
  // can tell.
  changed[5] = '2';
  for (const std::string& other : {changed, kText + "\n", kText.substr(1), std::string()}) {
    EXPECT_FALSE(fingerprint.Matches(other)) << other;
    EXPECT_NE(fingerprint, TextFingerprint(other)) << other;
  }
  EXPECT_TRUE(TextFingerprint("").Matches(""));
}

// A file holds the text only when it is a file of its own with just that content.
TEST(PlainFileHolds, OnlyAFileOfItsOwnWithJustThatContent) {
  const ScratchFolder folder;
  std::string changed = kText;
  // Only the last byte differs, at equal size, so the file has to be read to its end.
  changed.back() = '\r';
  WriteFile("same.txt", kText);
  WriteFile("changed.txt", changed);
  WriteFile("longer.txt", kText + "4\n");
  WriteFile("shorter.txt", kText.substr(0, kText.size() - 1));
  // The link leads to the matching file and is still refused.
  fs::create_symlink("same.txt", "link.txt");
  fs::create_directory("folder");
  const TextFingerprint fingerprint(kText);
  EXPECT_TRUE(PlainFileHolds("same.txt", fingerprint));
  for (const char* other :
       {"changed.txt", "longer.txt", "shorter.txt", "link.txt", "folder", "missing.txt"}) {
    EXPECT_FALSE(PlainFileHolds(other, fingerprint)) << other;
  }
}

}  // namespace
