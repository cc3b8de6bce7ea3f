#pragma once
// What the tests need to check shell links: the user's desktop folder as the registry names it,
// a link file's properties read back through the shell's link object, and a "Shell Folders"
// value taken away for the time of a test.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace vi::ui {

// The properties of a link file; nothing when it cannot be loaded as a link. COM must be
// initialised for the calling thread.
struct LinkProperties {
  std::wstring target, arguments, description, workingDirectory;
  bool operator==(const LinkProperties&) const = default;
};
std::optional<LinkProperties> ReadLink(const std::wstring& path);
void PrintTo(const LinkProperties& link, std::ostream* out);

// A value of the user's "Shell Folders" key; nothing when it or the key is missing.
std::optional<std::wstring> ShellFolderValue(const wchar_t* name);

bool FileExists(const std::wstring& path);

// Removes a "Shell Folders" value and puts it back when it goes.
class RemovedShellFolderValue {
 public:
  explicit RemovedShellFolderValue(const wchar_t* name);
  ~RemovedShellFolderValue();
  RemovedShellFolderValue(const RemovedShellFolderValue&) = delete;
  RemovedShellFolderValue& operator=(const RemovedShellFolderValue&) = delete;

 private:
  std::wstring name_;
  std::optional<std::wstring> saved_;
};

bool ShellFoldersKeyExists();

// Removes the whole "Shell Folders" key and puts it back, with its values, when it goes.
class RemovedShellFoldersKey {
 public:
  RemovedShellFoldersKey();
  ~RemovedShellFoldersKey();
  RemovedShellFoldersKey(const RemovedShellFoldersKey&) = delete;
  RemovedShellFoldersKey& operator=(const RemovedShellFoldersKey&) = delete;

 private:
  struct Value {
    std::wstring name;
    DWORD type;
    std::vector<BYTE> data;
  };
  std::vector<Value> saved_;
};

}  // namespace vi::ui
