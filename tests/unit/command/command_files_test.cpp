#include "command/command_files.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "failing_file_operations.h"
#include "file_test_support.h"

namespace {

// A failed write of a command says what is true of the file afterwards: as it was when the
// failure came before the file took its place, the new content when only the last step, making
// that durable, failed.
TEST(WriteFileSafely, MessageSaysWhatTheFileHoldsAfterAFailure) {
  const ScratchFolder folder;
  const std::string asItWas =
      "herd.txt: the write failed; nothing was written, herd.txt is as it was\n";
  struct Case {
    FailingStep step;
    std::string message;
    std::string content;
  };
  const std::vector<Case> cases = {
      {FailingStep::kWrite, asItWas, "old\n"},
      {FailingStep::kSync, asItWas, "old\n"},
      {FailingStep::kClose, asItWas, "old\n"},
      {FailingStep::kPermissions, asItWas, "old\n"},
      {FailingStep::kRename, asItWas, "old\n"},
      {FailingStep::kSyncFolder,
       "herd.txt: holds the new content, but it may not survive a power cut (its folder could "
       "not be flushed to the disk)\n",
       "new\n"},
  };
  for (const Case& c : cases) {
    WriteFile("herd.txt", "old\n");
    FailingFileOperations failing(c.step);
    const FileOperationsBinding binding(failing);
    std::ostringstream err;
    EXPECT_FALSE(WriteFileSafely("herd.txt", "new\n", Existing::kReplace, err));
    EXPECT_EQ(err.str(), c.message);
    EXPECT_EQ(ReadFile("herd.txt"), c.content);
    EXPECT_EQ(FolderListing(), std::vector<std::string>{"herd.txt"});
  }
}

TEST(WriteFileSafely, KeepsAnExistingFileUnlessToldToReplaceIt) {
  const ScratchFolder folder;
  WriteFile("herd.txt", "old\n");
  std::ostringstream err;
  EXPECT_FALSE(WriteFileSafely("herd.txt", "new\n", Existing::kKeep, err));
  EXPECT_EQ(err.str(), "herd.txt: already exists; add --replace to replace it\n");
  EXPECT_EQ(ReadFile("herd.txt"), "old\n");
  EXPECT_TRUE(WriteFileSafely("herd.txt", "new\n", Existing::kReplace, err));
  EXPECT_EQ(ReadFile("herd.txt"), "new\n");
}

// A content written out as it is made, in many pieces, takes the file's place only once it is
// whole: a failed piece, or a writer that stops, leaves the file as it was and nothing beside it.
TEST(WriteFileSafely, AContentWrittenInPiecesTakesThePlaceOnlyWhole) {
  const ScratchFolder folder;
  WriteFile("page.html", "old\n");
  std::string whole;
  for (int piece = 0; piece < 5000; ++piece) {
    whole += "piece " + std::to_string(piece) + "\n";
  }
  const auto pieces = [](std::ostream& file) {
    for (int piece = 0; piece < 5000; ++piece) {
      file << "piece " << piece << '\n';
    }
  };
  std::ostringstream err;
  {
    FailingFileOperations failing(FailingStep::kWrite);
    const FileOperationsBinding binding(failing);
    EXPECT_FALSE(WriteFileSafely("page.html", pieces, Existing::kReplace, err));
  }
  EXPECT_EQ(ReadFile("page.html"), "old\n");
  const auto stops = [](std::ostream& file) {
    file << "half";
    throw std::runtime_error("stopped");
  };
  EXPECT_THROW(WriteFileSafely("page.html", stops, Existing::kReplace, err), std::runtime_error);
  EXPECT_EQ(ReadFile("page.html"), "old\n");
  EXPECT_EQ(FolderListing(), std::vector<std::string>{"page.html"});
  EXPECT_TRUE(WriteFileSafely("page.html", pieces, Existing::kReplace, err));
  EXPECT_EQ(ReadFile("page.html"), whole);
}

}  // namespace
