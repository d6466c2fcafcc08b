/*
 * Writes side files and reads them back, checking that facts survive the round trip and that a
 * missing, unrecognised, oversized or linked file gives empty facts.
 */
#include "recovery/copy_facts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "file_test_support.h"

namespace fs = std::filesystem;

namespace {

TEST(CopyFacts, AreReadBackAsWrittenAndUnknownWhereTheSideFileSaysNothing) {
  const ScratchFolder folder;
  // A moment of 0 is a known moment and must not come back as an unknown one.
  for (const CopyFacts& facts :
       {CopyFacts{"herd.txt", 1700000000}, CopyFacts{"a b", {}}, CopyFacts{"", 0}, CopyFacts{}}) {
    WriteFile("side", CopyFactsText(facts));
    EXPECT_EQ(ReadCopyFacts("side"), facts) << CopyFactsText(facts);
  }
  EXPECT_EQ(ReadCopyFacts("missing"), CopyFacts{});
  WriteFile("side", "last changed soon\nreplaced by unloading x\n");
  EXPECT_EQ(ReadCopyFacts("side"), CopyFacts{});
  WriteFile("side", "replaced by loading x\n" + std::string(5000, 'a'));
  EXPECT_EQ(ReadCopyFacts("side"), CopyFacts{}) << "larger than any side file written";
  // The target holds valid facts, so only the link itself can make them unknown.
  fs::create_symlink("elsewhere", "link");
  WriteFile("elsewhere", CopyFactsText({"x", 1}));
  EXPECT_EQ(ReadCopyFacts("link"), CopyFacts{}) << "a link is never read";
}

}  // namespace
