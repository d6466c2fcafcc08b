/*
 * Makes zips with MakeZip and reads them back through ZipArchive, intact, damaged byte by byte, or
 * made to inflate enormously. ReadEntry opens a fresh archive for each read, so the archive's
 * running total of inflated bytes starts anew; the tests about that total keep one archive open
 * instead. The damage cases patch fields at their fixed offsets in the zip format, counted from
 * the directory or from the end of the file.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "workbook/workbook_problem.h"
#include "workbook/zip_archive.h"
#include "workbook/zip_entry_stream.h"
#include "workbook/zip_layout.h"
#include "workbook/zip_writer.h"
#include "workbook_test_support.h"

namespace {

// Reads the whole entry of that name, or says why not.
WorkbookError ReadEntry(const std::string& zip, const std::string& name, std::string& text) {
  WorkbookError error;
  const std::unique_ptr<ZipArchive> archive = ZipArchive::Open(zip, error);
  if (!archive) {
    return error;
  }
  const ZipEntry* entry = archive->Find(name);
  if (entry == nullptr) {
    // An absent entry has no problem of its own in these tests, so this one stands in for it.
    return {WorkbookProblem::kNoSuchSheet, name};
  }
  // The cap is 128 MiB, above every entry read this way, so a refusal comes from the archive's own
  // limits. The outcome is taken from `error`.
  archive->ReadWhole(*entry, std::size_t{128} << 20U, text, error);
  return error;
}

std::string Repeated(std::size_t size, char c = 'a') {
  return std::string(size, c);
}

TEST(Zip, StoredAndDeflatedEntriesReadBackThroughTheDirectory) {
  std::string content;
  for (int line = 0; line < 5000; ++line) {
    content += "<row r=\"" + std::to_string(line) + "\"/>\n";
  }
  for (const ZipCompression compression : {ZipCompression::kStored, ZipCompression::kDeflated}) {
    const std::string zip = MakeZip({{"a.xml", content}, {"Dir/B.txt", ""}}, compression);
    std::string text;
    EXPECT_FALSE(ReadEntry(zip, "a.xml", text).Failed());
    EXPECT_EQ(text, content);
    EXPECT_FALSE(ReadEntry(zip, "dir/b.TXT", text).Failed()) << "names compared in either case";
    // `text` still held the first entry's content before this read, so an empty result also shows
    // that ReadWhole replaces what it finds there.
    EXPECT_EQ(text, "");
  }
}

TEST(Zip, WritesTheSameBytesEveryTime) {
  const std::string first = MakeZip({{"mimetype", "x"}, {"a", Repeated(1000)}});
  EXPECT_EQ(first, MakeZip({{"mimetype", "x"}, {"a", Repeated(1000)}}));
  // The fixed time stamp (1 January 1980, 00:00) in the first local header.
  EXPECT_EQ(Read16(first, 10), 0);
  // The date packs years since 1980, month and day as year << 9 | month << 5 | day: 0 | 32 | 1 is
  // 0x21.
  EXPECT_EQ(Read16(first, 12), 0x21);
}

// A zip with one entry, broken at a place: the refusal and its kind.
TEST(Zip, DamagedFilesAreRefusedWithTheirReason) {
  const std::string good = MakeZip({{"a.xml", Repeated(5000)}});
  // The end record is the last 22 bytes, as there is no archive comment, and its directory offset
  // sits 16 bytes in, so 6 from the end.
  const std::size_t directory = Read32(good, good.size() - 6);
  struct Case {
    const char* what;
    std::string zip;
    WorkbookProblem problem;
  };
  // A literal turns into a view that ends at its first zero byte: "\x10\0\0\0" overwrites one
  // byte, making the size 5000 (0x1388) into 4880 (0x1310), and "\xFF\xFF\0\0" overwrites two. The
  // bytes behind them keep their old values.
  const auto patched = [&good](std::size_t at, std::string_view bytes) {
    std::string zip = good;
    zip.replace(at, bytes.size(), bytes);
    return zip;
  };
  // Offsets from `directory` are fields of the central header: 8 flags, 10 method, 16 CRC, 24
  // inflated size, 28 name length, 42 local header offset. Those from the end are in the end
  // record: 18 back is the disk number, 6 back the directory offset.
  const std::vector<Case> cases = {
      {"cut in its data", good.substr(0, 40) + good.substr(60), WorkbookProblem::kDamagedZip},
      {"cut before its directory's end", good.substr(0, good.size() - 10),
       WorkbookProblem::kDamagedZip},
      {"no zip at all", "PK not a zip", WorkbookProblem::kDamagedZip},
      {"a wrong CRC", patched(directory + 16, "\1\2\3\4"), WorkbookProblem::kDamagedZip},
      {"a size larger than the directory says", patched(directory + 24, "\x10\0\0\0"),
       WorkbookProblem::kDamagedZip},
      {"a size smaller than the directory says", patched(directory + 24, "\xFF\xFF\0\0"),
       WorkbookProblem::kDamagedZip},
      {"a local header outside the file", patched(directory + 42, "\xFF\xFF\0\0"),
       WorkbookProblem::kDamagedZip},
      {"a directory outside the file", patched(good.size() - 6, "\xFF\xFF\0\0"),
       WorkbookProblem::kDamagedZip},
      {"a name past the directory", patched(directory + 28, "\xFF\x0F"),
       WorkbookProblem::kDamagedZip},
      {"an encrypted entry", patched(directory + 8, "\x01\x08"), WorkbookProblem::kEncrypted},
      {"another method", patched(directory + 10, "\x0E\0"), WorkbookProblem::kUnsupportedZip},
      {"ZIP64", patched(good.size() - 6, "\xFF\xFF\xFF\xFF"), WorkbookProblem::kUnsupportedZip},
      {"several disks", patched(good.size() - 18, "\1\0"), WorkbookProblem::kUnsupportedZip},
  };
  for (const Case& test : cases) {
    std::string text;
    EXPECT_EQ(ReadEntry(test.zip, "a.xml", text).problem, test.problem) << test.what;
  }
}

TEST(Zip, TooManyEntriesAreRefusedBeforeAnyIsRead) {
  std::vector<std::pair<std::string, std::string>> entries;
  // The <= makes one entry more than the cap. Entry "0" exists, so the refusal comes from the
  // count and not from a failed lookup.
  for (std::size_t index = 0; index <= kMostEntries; ++index) {
    entries.emplace_back(std::to_string(index), "");
  }
  std::string text;
  EXPECT_EQ(ReadEntry(MakeZip(entries, ZipCompression::kStored), "0", text).problem,
            WorkbookProblem::kTooManyEntries);
}

TEST(Zip, ABombIsRefusedAsItInflatesAndSkippedWhenNotRead) {
  const std::string zip = MakeZip({{"bomb", Repeated(std::size_t{100} << 20U)}, {"small", "ok"}});
  ASSERT_LT(zip.size(), std::size_t{1} << 20U);
  std::string text;
  EXPECT_EQ(ReadEntry(zip, "bomb", text).problem, WorkbookProblem::kBomb);
  // The entry would give 100 MiB, still under ReadEntry's cap; this bound allows 16 KiB beyond the
  // free amount before the refusal must come.
  EXPECT_LE(text.size(), kFreelyInflated + (std::size_t{16} << 10U)) << "refused early";
  EXPECT_FALSE(ReadEntry(zip, "small", text).Failed());
  EXPECT_EQ(text, "ok");
}

TEST(Zip, EveryEntryReadCountsTowardsTheTotal) {
  // Entries of low ratio (random letters), 20 MiB each: the fourth read passes 64 MiB.
  std::string noise(std::size_t{20} << 20U, 'a');
  // A fixed seed keeps the noise the same on each run, and unsigned arithmetic wraps by
  // definition. The letter comes from the high half because the low bits of such a generator
  // repeat quickly: the first state, 1103527590, gives 16838, and 16838 % 26 is 16, so 'q'.
  std::uint32_t state = 1;
  for (char& c : noise) {
    state = state * 1103515245U + 12345U;
    c = static_cast<char>('a' + (state >> 16U) % 26);
  }
  const std::string zip = MakeZip({{"a", noise}});
  WorkbookError error;
  const std::unique_ptr<ZipArchive> archive = ZipArchive::Open(zip, error);
  ASSERT_TRUE(archive);
  std::string text;
  // The same entry is read each time, so repeated reads count too: 60 MiB after three, 80 MiB with
  // the fourth. The limit passed in is the entry's exact size and is not what refuses it.
  for (int read = 0; read < 3; ++read) {
    EXPECT_TRUE(archive->ReadWhole(archive->Entries()[0], noise.size(), text, error));
  }
  EXPECT_FALSE(archive->ReadWhole(archive->Entries()[0], noise.size(), text, error));
  EXPECT_EQ(error.problem, WorkbookProblem::kBomb);
}

TEST(Zip, AStreamInflatesOnlyAsFarAsItIsRead) {
  const std::string zip = MakeZip({{"big", Repeated(std::size_t{50} << 20U)}});
  WorkbookError error;
  const std::unique_ptr<ZipArchive> archive = ZipArchive::Open(zip, error);
  ASSERT_TRUE(archive);
  const std::unique_ptr<ZipEntryStream> stream = archive->OpenEntry(archive->Entries()[0], error);
  std::string piece(1000, '\0');
  EXPECT_EQ(stream->Read(piece), 1000U);
  // The archive's total counts the bytes handed out, not the 50 MiB the entry would give.
  EXPECT_EQ(archive->Inflated(), 1000U);
}

}  // namespace
