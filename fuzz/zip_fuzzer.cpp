// Feeds the fuzzer's bytes to the zip reader as a whole file and reads every entry to its end.
// An entry read without failure gives exactly the size its directory entry says.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "workbook/workbook_problem.h"
#include "workbook/zip_archive.h"
#include "workbook/zip_entry_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);  // NOLINT
  WorkbookError error;
  const std::unique_ptr<ZipArchive> archive = ZipArchive::Open(bytes, error);
  if (!archive) {
    return 0;
  }
  std::string piece(4096, '\0');
  for (const ZipEntry& entry : archive->Entries()) {
    const std::unique_ptr<ZipEntryStream> stream = archive->OpenEntry(entry, error);
    if (!stream) {
      continue;
    }
    std::uint64_t given = 0;
    while (const std::size_t got = stream->Read(piece)) {
      given += got;
    }
    if (!stream->Failure().Failed() && given != entry.size) {
      std::abort();
    }
  }
  return 0;
}
