/*
 * Works out, on strings alone, how a folder is added to a PATH value and how it is taken out
 * again; nothing here touches the registry. Adding and removing share one search, which splits the
 * value at semicolons and puts the entries to the caller's test. The record that comes back from
 * adding has to be handed to the removal later, because it decides whether anything is removed.
 */
#include "installer/path_entries.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr wchar_t kSeparator = L';';

std::wstring_view WithoutTrailingBackslash(std::wstring_view folder) {
  return folder.ends_with(L'\\') ? folder.substr(0, folder.size() - 1) : folder;
}

// Where an entry of the PATH starts, and how long it is.
struct Entry {
  std::size_t start;
  std::size_t length;
};

// The last entry that names the folder.
std::optional<Entry> LastEntryOf(std::wstring_view path, const FolderTest& isFolder) {
  std::optional<Entry> found;
  std::size_t start = 0;
  for (;;) {
    // With no separator left, find gives npos, which min brings down to the size, and that ends
    // the loop. "A;B" has entries at 0 and 2; "A;" ends with an empty entry at 2.
    const std::size_t end = std::min(path.find(kSeparator, start), path.size());
    if (isFolder(path.substr(start, end - start))) {
      found = Entry{start, end - start};
    }
    if (end == path.size()) {
      return found;
    }
    start = end + 1;
  }
}

}  // namespace

bool SameFolder(std::wstring_view entry, std::wstring_view folder,
                const std::function<bool(std::wstring_view, std::wstring_view)>& sameText) {
  return sameText(WithoutTrailingBackslash(entry), WithoutTrailingBackslash(folder));
}

PathChange AddFolder(const std::optional<std::wstring>& path, std::wstring_view folder,
                     const FolderTest& isFolder) {
  if (!path) {
    return {PathChange::Kind::kWrite, std::wstring(folder), PathRecord::kCreated};
  }
  if (LastEntryOf(*path, isFolder)) {
    return {};
  }
  std::wstring value = *path;
  if (value.empty()) {
    value = folder;
  } else if (value.ends_with(kSeparator)) {
    // "A;" becomes "A;X;", which RemoveFolder turns back into "A;".
    value.append(folder).push_back(kSeparator);
  } else {
    value.append(1, kSeparator).append(folder);
  }
  if (value.size() > kLongestPath) {
    return {PathChange::Kind::kTooLong, {}, PathRecord::kNothing};
  }
  return {PathChange::Kind::kWrite, std::move(value), PathRecord::kAppended};
}

PathChange RemoveFolder(const std::optional<std::wstring>& path, PathRecord record,
                        const FolderTest& isFolder) {
  if (record == PathRecord::kNothing || !path) {
    return {};
  }
  const std::optional<Entry> entry = LastEntryOf(*path, isFolder);
  if (!entry) {
    return {};
  }
  std::wstring value = *path;
  const std::size_t end = entry->start + entry->length;
  if (end < value.size()) {
    value.erase(entry->start, entry->length + 1);  // with the ";" after it
  } else if (entry->start > 0) {
    // In "A;X" the entry starts at 2, so erasing from 1 leaves "A".
    value.erase(entry->start - 1);  // the last entry, with the ";" before it
  } else {
    value.clear();
  }
  // A value recorded as kAppended existed before the folder was added, so it is written back even
  // when empty.
  if (value.empty() && record == PathRecord::kCreated) {
    return {PathChange::Kind::kDelete, {}, PathRecord::kNothing};
  }
  return {PathChange::Kind::kWrite, std::move(value), PathRecord::kNothing};
}
