/*
 * Checks the edits that put one folder on a semicolon-separated PATH value and take it off again,
 * working on strings alone. AddFolder answers with a PathChange holding the kind of change, the
 * new value and a record. The record goes back into RemoveFolder with the value, and tells it
 * whether an entry was appended, the value created or nothing done. Both calls recognise the
 * folder through IsFolder, which ties kFolder to the SameText comparison.
 */
#include "installer/path_entries.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Kind = PathChange::Kind;

constexpr std::wstring_view kFolder = L"C:\\Users\\Se\u00E1n\\AppData\\Local\\Programs\\Herd";

// Letters compared without regard to case, as Windows compares file names (ASCII is enough here).
bool SameText(std::wstring_view left, std::wstring_view right) {
  const auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c; };
  // The sizes are compared first because the three-iterator std::equal reads as many characters
  // from right as left has, and would run past a shorter right.
  return left.size() == right.size() &&
         std::equal(left.begin(), left.end(), right.begin(),
                    [&lower](wchar_t l, wchar_t r) { return lower(l) == lower(r); });
}

bool IsFolder(std::wstring_view entry) {
  return SameFolder(entry, kFolder, SameText);
}

TEST(PathEntries, AddingAndRemovingTheFolderGivesBackTheValueAsItWas) {
  struct Case {
    std::optional<std::wstring> before;
    std::wstring added;
  };
  const std::wstring folder(kFolder);
  const std::vector<Case> cases = {
      {std::nullopt, folder},
      {L"", folder},
      {L"C:\\Tools", L"C:\\Tools;" + folder},
      {L"C:\\Tools;", L"C:\\Tools;" + folder + L";"},  // never ";;"
      {L";", L";" + folder + L";"},
      {L"%USERPROFILE%\\bin;;C:\\Herd2", L"%USERPROFILE%\\bin;;C:\\Herd2;" + folder},
  };
  for (const Case& test : cases) {
    const PathChange add = AddFolder(test.before, kFolder, IsFolder);
    ASSERT_EQ(add.kind, Kind::kWrite);
    EXPECT_EQ(add.value, test.added);
    EXPECT_EQ(add.record, test.before ? PathRecord::kAppended : PathRecord::kCreated);
    const PathChange remove = RemoveFolder(add.value, add.record, IsFolder);
    // An empty value and an absent one both become just the folder, but they are undone
    // differently: the record kAppended writes the empty string back, while kCreated deletes the
    // value.
    if (test.before) {
      ASSERT_EQ(remove.kind, Kind::kWrite);
      EXPECT_EQ(remove.value, *test.before);
    } else {
      EXPECT_EQ(remove.kind, Kind::kDelete);
    }
  }
}

TEST(PathEntries, AFolderOnThePathAlreadyIsNeitherAddedNorRemoved) {
  for (const std::wstring path :
       {L"C:\\USERS\\SE\u00E1N\\APPDATA\\LOCAL\\PROGRAMS\\HERD\\;C:\\Tools",
        L"C:\\Tools;c:\\users\\se\u00E1n\\appdata\\local\\programs\\herd"}) {
    // The folder is there in other letter case, once with a trailing backslash. The record
    // returned with kNone must also keep RemoveFolder from taking an entry that was not added.
    const PathChange add = AddFolder(path, kFolder, IsFolder);
    EXPECT_EQ(add.kind, Kind::kNone);
    EXPECT_EQ(RemoveFolder(path, add.record, IsFolder).kind, Kind::kNone);
  }
}

TEST(PathEntries, RemovingTakesOnlyTheEntryAddedAndKeepsTheUsersLaterChanges) {
  const std::wstring folder(kFolder);
  // Entries put after the folder since the install.
  PathChange remove =
      RemoveFolder(L"C:\\Tools;" + folder + L";D:\\Later", PathRecord::kAppended, IsFolder);
  ASSERT_EQ(remove.kind, Kind::kWrite);
  EXPECT_EQ(remove.value, L"C:\\Tools;D:\\Later");
  // A value the install made, with an entry of the user's since: kept.
  remove = RemoveFolder(folder + L";D:\\Later", PathRecord::kCreated, IsFolder);
  ASSERT_EQ(remove.kind, Kind::kWrite);
  EXPECT_EQ(remove.value, L"D:\\Later");
  // The entry taken off by the user, or no value left at all.
  EXPECT_EQ(RemoveFolder(L"C:\\Tools", PathRecord::kAppended, IsFolder).kind, Kind::kNone);
  EXPECT_EQ(RemoveFolder(std::nullopt, PathRecord::kCreated, IsFolder).kind, Kind::kNone);
}

// A PATH of folders C:\Tools\1, C:\Tools\2 and so on, of the given length.
std::wstring PathOfLength(std::size_t length) {
  std::wstring path;
  // The loop overshoots and resize cuts back to the exact length, so the last entry may be
  // partial: length 25 gives two entries of 11 characters and then "C:\".
  for (int number = 1; path.size() < length; ++number) {
    path += L"C:\\Tools\\" + std::to_wstring(number) + L";";
  }
  path.resize(length);
  return path;
}

TEST(PathEntries, AValueTooLongForTheEnvironmentIsLeftAlone) {
  // The folder has 41 characters, so room is kLongestPath - 42. A value of that length grows to
  // exactly kLongestPath and is still written; one character more is refused.
  const std::size_t room = kLongestPath - kFolder.size() - 1;  // for the folder and its ";"
  EXPECT_EQ(AddFolder(PathOfLength(room), kFolder, IsFolder).kind, Kind::kWrite);
  EXPECT_EQ(AddFolder(PathOfLength(room + 1), kFolder, IsFolder).kind, Kind::kTooLong);
}

TEST(PathEntries, SameFolderIgnoresCaseAndATrailingBackslashOnly) {
  EXPECT_TRUE(SameFolder(L"c:\\herd\\", L"C:\\Herd", SameText));
  EXPECT_TRUE(SameFolder(L"C:\\Herd", L"C:\\HERD\\", SameText));
  EXPECT_FALSE(SameFolder(L"C:\\Herd2", L"C:\\Herd", SameText));
  // Just one trailing backslash is forgiven; a second one, like a leading space, makes a different
  // folder.
  EXPECT_FALSE(SameFolder(L"C:\\Herd\\\\", L"C:\\Herd", SameText));
  EXPECT_FALSE(SameFolder(L" C:\\Herd", L"C:\\Herd", SameText));
}

}  // namespace
