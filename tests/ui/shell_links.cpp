/*
 * Reads link files back through the shell's own COM object and gives tests control over the
 * registry values that name the user's folders. One guard takes a single value away and restores
 * it, the other swaps the whole user key for a private one; both undo their change in the
 * destructor, so they must outlive the calls under test.
 */
#include "ui/shell_links.h"

#include <shlobj.h>

#include <ostream>
#include <stdexcept>

#include "app/toolkit/com_pointer.h"

namespace vi::ui {
namespace {

constexpr wchar_t kShellFolders[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// Room for the longest property a link holds in these tests.
constexpr int kPropertyLength = 1024;

template <typename Getter>
std::wstring Property(Getter get) {
  // Zeroed, so a getter that writes nothing yields an empty string.
  wchar_t buffer[kPropertyLength] = {};
  get(buffer, kPropertyLength);
  return buffer;
}

}  // namespace

std::optional<LinkProperties> ReadLink(const std::wstring& path) {
  IShellLinkW* created = nullptr;
  // Failing to create the object throws, for instance when COM is not initialised on this thread,
  // so it cannot be mistaken for a missing link.
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&created)))) {
    throw std::runtime_error("no shell link object");
  }
  const ComPointer<IShellLinkW> link(created);
  const ComPointer<IPersistFile> file = QueryInterfaceOf<IPersistFile>(link.get());
  if (!file || FAILED(file->Load(path.c_str(), STGM_READ))) return std::nullopt;
  LinkProperties properties;
  // SLGP_RAWPATH returns the path as stored, with environment variables unexpanded.
  properties.target =
      Property([&](wchar_t* b, int n) { link->GetPath(b, n, nullptr, SLGP_RAWPATH); });
  properties.arguments = Property([&](wchar_t* b, int n) { link->GetArguments(b, n); });
  properties.description = Property([&](wchar_t* b, int n) { link->GetDescription(b, n); });
  properties.workingDirectory =
      Property([&](wchar_t* b, int n) { link->GetWorkingDirectory(b, n); });
  return properties;
}

void PrintTo(const LinkProperties& link, std::ostream* out) {
  // Cuts each character to one byte, which is enough for failure messages but garbles text beyond
  // ASCII.
  const auto narrow = [](const std::wstring& text) {
    return std::string(text.begin(), text.end());
  };
  *out << "{target " << narrow(link.target) << ", arguments " << narrow(link.arguments)
       << ", description " << narrow(link.description) << ", working directory "
       << narrow(link.workingDirectory) << "}";
}

std::optional<std::wstring> ShellFolderValue(const wchar_t* name) {
  wchar_t value[MAX_PATH * 2] = {};
  // Counted in bytes, not characters. A value of another type or too long for the buffer also ends
  // as nullopt.
  DWORD bytes = sizeof value;
  if (RegGetValueW(HKEY_CURRENT_USER, kShellFolders, name, RRF_RT_REG_SZ, nullptr, value, &bytes) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  return std::wstring(value);
}

bool FileExists(const std::wstring& path) {
  // True for folders as well.
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The value is saved in the initialiser list, before the body deletes it.
RemovedShellFolderValue::RemovedShellFolderValue(const wchar_t* name)
    : name_(name), saved_(ShellFolderValue(name)) {
  RegDeleteKeyValueW(HKEY_CURRENT_USER, kShellFolders, name);
}

RemovedShellFolderValue::~RemovedShellFolderValue() {
  if (!saved_) return;
  // The size is in bytes and includes the terminating null: 4 characters give (4 + 1) * 2 = 10.
  RegSetKeyValueW(HKEY_CURRENT_USER, kShellFolders, name_.c_str(), REG_SZ, saved_->c_str(),
                  static_cast<DWORD>((saved_->size() + 1) * sizeof(wchar_t)));
}

PrivateUserKey::PrivateUserKey() {
  wchar_t name[64];
  // The process id keeps test programs running at the same time on separate keys.
  swprintf(name, 64, L"Software\\VeltranoInstTests\\User%lu", GetCurrentProcessId());
  path_ = name;
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                      &key, nullptr) != ERROR_SUCCESS) {
    throw std::runtime_error("cannot create a private user key");
  }
  key_.reset(key);
  if (RegOverridePredefKey(HKEY_CURRENT_USER, key) != ERROR_SUCCESS) {
    throw std::runtime_error("cannot point the user key elsewhere");
  }
}

PrivateUserKey::~PrivateUserKey() {
  // The override must end first: path_ is relative to the real user key and would otherwise be
  // looked up inside the private one.
  RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
  RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
}

DWORD PrivateUserKey::SubkeyCount() const {
  DWORD count = 0;
  // Asks the key by its own handle and counts direct subkeys only, not deeper ones or values.
  RegQueryInfoKeyW(key_.get(), nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr,
                   nullptr, nullptr, nullptr, nullptr);
  return count;
}

}  // namespace vi::ui
