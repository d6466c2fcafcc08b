/*
 * Reads, writes and deletes the user's PATH value and the installer's record of its change, and
 * compares PATH entries with a folder. The functions that touch the registry open their key
 * through a small owning class, so the handle is closed on whatever path they return. A write
 * needs the result of an earlier read, from which it takes the value's type and whether to end it
 * in a NUL. Announcing the change is a separate call, to be made once the value has been written
 * or deleted.
 */
#include <windows.h>

#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "installer/path_entries.h"
#include "installer/user_path.h"

namespace {

constexpr const wchar_t* kEnvironmentKey = L"Environment";
constexpr const wchar_t* kPathValue = L"Path";
constexpr const wchar_t* kRecordValue = L"HerdPathEntry";

// A key of HKEY_CURRENT_USER, opened for reading and writing, closed with it.
class OpenKey {
 public:
  explicit OpenKey(const std::wstring& name) {
    // This call creates the key when it is missing, so a function that only reads can create it
    // too.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, name.c_str(), 0, nullptr, 0,
                        KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key_,
                        nullptr) != ERROR_SUCCESS) {
      // Null tells the users of Handle() that opening failed, and keeps the destructor from
      // closing a key that was never opened.
      key_ = nullptr;
    }
  }
  // A copy would close the same handle a second time.
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  OpenKey(OpenKey&&) = delete;
  OpenKey& operator=(OpenKey&&) = delete;
  ~OpenKey() {
    if (key_ != nullptr) {
      RegCloseKey(key_);
    }
  }

  [[nodiscard]] HKEY Handle() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

// The bytes of a value and its type; none when there is no such value, and `failed` set when it
// could not be read.
std::optional<std::vector<BYTE>> ReadValue(HKEY key, const wchar_t* name, DWORD& type,
                                           bool& failed) {
  std::vector<BYTE> data;
  // The first pass has no buffer and only learns the size, say 10 bytes; the second reads into 10
  // bytes and returns them. If the value has grown to 14 in between, the second pass gets
  // ERROR_MORE_DATA with the new size, and a third pass reads it.
  for (;;) {
    auto size = static_cast<DWORD>(data.size());
    const LSTATUS status =
        RegQueryValueExW(key, name, nullptr, &type, data.empty() ? nullptr : data.data(), &size);
    if (status == ERROR_FILE_NOT_FOUND) {
      return std::nullopt;
    }
    // Success without a buffer means that only the size was told, so it counts as a finished read
    // only when the value is empty.
    if (status == ERROR_SUCCESS && (!data.empty() || size == 0)) {
      // The value may have shrunk since its size was asked for, so the unused end of the buffer is
      // cut off.
      data.resize(size);
      return data;
    }
    if (status != ERROR_SUCCESS && status != ERROR_MORE_DATA) {
      failed = true;
      return std::nullopt;
    }
    data.resize(size);  // its size now known; it may still grow before the next read
  }
}

bool WriteValue(HKEY key, const wchar_t* name, DWORD type, const std::vector<BYTE>& data) {
  return RegSetValueExW(key, name, 0, type, data.data(), static_cast<DWORD>(data.size())) ==
         ERROR_SUCCESS;
}

}  // namespace

UserPath ReadUserPath() {
  const OpenKey key(kEnvironmentKey);
  UserPath path;
  if (key.Handle() == nullptr) {
    return path;
  }
  DWORD type = REG_NONE;
  bool failed = false;
  const std::optional<std::vector<BYTE>> data = ReadValue(key.Handle(), kPathValue, type, failed);
  if (failed || (data && ((type != REG_SZ && type != REG_EXPAND_SZ) || data->size() % 2 != 0))) {
    return path;  // not text: left alone
  }
  path.readable = true;
  // Without a value the defaults of UserPath stand, so a PATH written for the first time is a
  // REG_EXPAND_SZ that ends in a NUL.
  if (data) {
    std::wstring text(data->size() / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), data->data(), data->size());
    path.endsInNul = text.ends_with(L'\0');
    // One NUL is taken off and remembered, for WriteUserPath to put back; left in the text, it
    // would become part of the last entry.
    if (path.endsInNul) {
      text.pop_back();
    }
    path.text = std::move(text);
    path.expandable = type == REG_EXPAND_SZ;
  }
  return path;
}

bool WriteUserPath(const UserPath& before, std::wstring_view text) {
  const OpenKey key(kEnvironmentKey);
  std::wstring stored(text);
  if (before.endsInNul) {
    stored.push_back(L'\0');
  }
  std::vector<BYTE> data(stored.size() * sizeof(wchar_t));
  std::memcpy(data.data(), stored.data(), data.size());
  return key.Handle() != nullptr &&
         WriteValue(key.Handle(), kPathValue, before.expandable ? REG_EXPAND_SZ : REG_SZ, data);
}

bool DeleteUserPath() {
  const OpenKey key(kEnvironmentKey);
  return key.Handle() != nullptr && RegDeleteValueW(key.Handle(), kPathValue) == ERROR_SUCCESS;
}

void AnnounceEnvironmentChange() {
  static constexpr const wchar_t* kWhatChanged = L"Environment";
  // Receives the reply to the message, which is not looked at.
  DWORD_PTR result = 0;
  // A program that does not answer within five seconds is not waited for.
  SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0,
                      reinterpret_cast<LPARAM>(kWhatChanged),  // NOLINT: the message's form
                      SMTO_ABORTIFHUNG, 5000, &result);
}

bool NamesFolder(std::wstring_view entry, std::wstring_view folder) {
  const auto sameName = [](std::wstring_view left, std::wstring_view right) {
    // The lengths are passed because the views point into a longer string and need not end in a
    // NUL. TRUE makes the comparison ignore case.
    return CompareStringOrdinal(left.data(), static_cast<int>(left.size()), right.data(),
                                static_cast<int>(right.size()), TRUE) == CSTR_EQUAL;
  };
  if (SameFolder(entry, folder, sameName)) {
    return true;
  }
  if (entry.find(L'%') == std::wstring_view::npos) {
    return false;
  }
  const std::wstring written(entry);
  // Asks for the length first, which counts the NUL: "%ROOT%\Herd" with ROOT as C:\Farm gives
  // "C:\Farm\Herd", 12 characters and a length of 13.
  const DWORD length = ExpandEnvironmentStringsW(written.c_str(), nullptr, 0);
  if (length == 0) {
    return false;
  }
  std::wstring expanded(length, L'\0');
  // A different length means that the text no longer matches the buffer measured for it, so the
  // entry counts as no match.
  if (ExpandEnvironmentStringsW(written.c_str(), expanded.data(), length) != length) {
    return false;
  }
  expanded.pop_back();  // its NUL
  return SameFolder(expanded, folder, sameName);
}

PathRecord ReadPathRecord(std::wstring_view key) {
  const OpenKey opened{std::wstring(key)};
  DWORD type = REG_NONE;
  bool failed = false;
  const std::optional<std::vector<BYTE>> data =
      opened.Handle() == nullptr ? std::nullopt
                                 : ReadValue(opened.Handle(), kRecordValue, type, failed);
  DWORD value = 0;
  // A record that is missing, unreadable or of another type or size counts as kNothing, as does an
  // unknown number below; RemoveFolder then leaves the PATH alone.
  if (!data || type != REG_DWORD || data->size() != sizeof(value)) {
    return PathRecord::kNothing;
  }
  std::memcpy(&value, data->data(), sizeof(value));
  return value == static_cast<DWORD>(PathRecord::kAppended)  ? PathRecord::kAppended
         : value == static_cast<DWORD>(PathRecord::kCreated) ? PathRecord::kCreated
                                                             : PathRecord::kNothing;
}

bool WritePathRecord(std::wstring_view key, PathRecord record) {
  const OpenKey opened{std::wstring(key)};
  if (opened.Handle() == nullptr) {
    return false;
  }
  // kNothing is stored as the absence of the value, so finding it already gone is a success as
  // well.
  if (record == PathRecord::kNothing) {
    const LSTATUS status = RegDeleteValueW(opened.Handle(), kRecordValue);
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
  }
  const auto value = static_cast<DWORD>(record);
  std::vector<BYTE> data(sizeof(value));
  std::memcpy(data.data(), &value, sizeof(value));
  return WriteValue(opened.Handle(), kRecordValue, REG_DWORD, data);
}
