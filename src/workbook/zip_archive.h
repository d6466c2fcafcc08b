#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/workbook_problem.h"
#include "workbook/zip_entry.h"

class ZipEntryStream;

// A zip file held in memory, read through its central directory (never by walking the local
// headers), every offset and length checked against the file before it is used. Entries are
// opened as streams that inflate only as far as they are read.
class ZipArchive {
 public:
  // Reads the central directory of `bytes`, which must outlive the archive.
  static std::unique_ptr<ZipArchive> Open(std::string_view bytes, WorkbookError& error);

  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;
  ZipArchive(ZipArchive&&) = delete;
  ZipArchive& operator=(ZipArchive&&) = delete;
  ~ZipArchive() = default;

  [[nodiscard]] const std::vector<ZipEntry>& Entries() const { return entries_; }
  // The entry of that name, compared as zip part names are (ASCII letters in either case).
  [[nodiscard]] const ZipEntry* Find(std::string_view name) const;
  // A stream of the entry's inflated bytes; on failure, none and `error` says why.
  std::unique_ptr<ZipEntryStream> OpenEntry(const ZipEntry& entry, WorkbookError& error);
  // Reads a whole entry of at most `most` bytes into `text`.
  bool ReadWhole(const ZipEntry& entry, std::size_t most, std::string& text, WorkbookError& error);

  // What every entry opened so far has inflated, shared by their streams.
  std::uint64_t& Inflated() { return inflated_; }

 private:
  explicit ZipArchive(std::string_view bytes) : bytes_(bytes) {}
  bool ReadDirectory(WorkbookError& error);
  bool ReadDirectoryEntries(std::size_t start, std::size_t end, std::size_t count,
                            WorkbookError& error);

  std::string_view bytes_;
  std::vector<ZipEntry> entries_;
  std::uint64_t inflated_ = 0;
};
