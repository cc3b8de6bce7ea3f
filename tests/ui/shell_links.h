#pragma once
// What the tests need to check shell links: the user's desktop folder as the registry names it,
// a link file's properties read back through the shell's link object, and a "Shell Folders"
// value taken away for the time of a test.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/win32/handles.h"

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

// Points this process's HKEY_CURRENT_USER at an empty key of its own while it lives, so that no
// other process (the system's shell writes "Shell Folders" whenever it is asked for a folder)
// can change what the test sees.
class PrivateUserKey {
 public:
  PrivateUserKey();
  ~PrivateUserKey();
  PrivateUserKey(const PrivateUserKey&) = delete;
  PrivateUserKey& operator=(const PrivateUserKey&) = delete;

  // Keys created below it since it was made.
  DWORD SubkeyCount() const;

 private:
  std::wstring path_;
  RegistryKey key_;
};

}  // namespace vi::ui
