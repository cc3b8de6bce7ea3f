#include "ui/shell_links.h"

#include <shlobj.h>

#include <ostream>
#include <stdexcept>

#include "app/com_pointer.h"

namespace vi::ui {
namespace {

constexpr wchar_t kShellFolders[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// Room for the longest property a link holds in these tests.
constexpr int kPropertyLength = 1024;

template <typename Getter>
std::wstring Property(Getter get) {
  wchar_t buffer[kPropertyLength] = {};
  get(buffer, kPropertyLength);
  return buffer;
}

}  // namespace

std::optional<LinkProperties> ReadLink(const std::wstring& path) {
  IShellLinkW* created = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&created)))) {
    throw std::runtime_error("no shell link object");
  }
  const ComPointer<IShellLinkW> link(created);
  const ComPointer<IPersistFile> file = QueryInterfaceOf<IPersistFile>(link.get());
  if (!file || FAILED(file->Load(path.c_str(), STGM_READ))) return std::nullopt;
  LinkProperties properties;
  properties.target =
      Property([&](wchar_t* b, int n) { link->GetPath(b, n, nullptr, SLGP_RAWPATH); });
  properties.arguments = Property([&](wchar_t* b, int n) { link->GetArguments(b, n); });
  properties.description = Property([&](wchar_t* b, int n) { link->GetDescription(b, n); });
  properties.workingDirectory =
      Property([&](wchar_t* b, int n) { link->GetWorkingDirectory(b, n); });
  return properties;
}

void PrintTo(const LinkProperties& link, std::ostream* out) {
  const auto narrow = [](const std::wstring& text) {
    return std::string(text.begin(), text.end());
  };
  *out << "{target " << narrow(link.target) << ", arguments " << narrow(link.arguments)
       << ", description " << narrow(link.description) << ", working directory "
       << narrow(link.workingDirectory) << "}";
}

std::optional<std::wstring> ShellFolderValue(const wchar_t* name) {
  wchar_t value[MAX_PATH * 2] = {};
  DWORD bytes = sizeof value;
  if (RegGetValueW(HKEY_CURRENT_USER, kShellFolders, name, RRF_RT_REG_SZ, nullptr, value, &bytes) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  return std::wstring(value);
}

bool FileExists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

RemovedShellFolderValue::RemovedShellFolderValue(const wchar_t* name)
    : name_(name), saved_(ShellFolderValue(name)) {
  RegDeleteKeyValueW(HKEY_CURRENT_USER, kShellFolders, name);
}

RemovedShellFolderValue::~RemovedShellFolderValue() {
  if (!saved_) return;
  RegSetKeyValueW(HKEY_CURRENT_USER, kShellFolders, name_.c_str(), REG_SZ, saved_->c_str(),
                  static_cast<DWORD>((saved_->size() + 1) * sizeof(wchar_t)));
}

bool ShellFoldersKeyExists() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kShellFolders, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(key);
  return true;
}

RemovedShellFoldersKey::RemovedShellFoldersKey() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kShellFolders, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
    return;
  }
  for (DWORD index = 0;; ++index) {
    wchar_t name[256];
    DWORD nameLength = 256, type = 0, bytes = 0;
    if (RegEnumValueW(key, index, name, &nameLength, nullptr, &type, nullptr, &bytes) !=
        ERROR_SUCCESS) {
      break;
    }
    Value value{std::wstring(name, nameLength), type, std::vector<BYTE>(bytes)};
    nameLength = 256;
    RegEnumValueW(key, index, name, &nameLength, nullptr, &type, value.data.data(), &bytes);
    saved_.push_back(std::move(value));
  }
  RegCloseKey(key);
  if (RegDeleteKeyW(HKEY_CURRENT_USER, kShellFolders) != ERROR_SUCCESS) {
    throw std::runtime_error("cannot remove the Shell Folders key");
  }
}

RemovedShellFoldersKey::~RemovedShellFoldersKey() {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kShellFolders, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return;
  }
  for (const Value& value : saved_) {
    RegSetValueExW(key, value.name.c_str(), 0, value.type, value.data.data(),
                   static_cast<DWORD>(value.data.size()));
  }
  RegCloseKey(key);
}

}  // namespace vi::ui
