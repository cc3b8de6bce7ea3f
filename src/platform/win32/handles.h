#pragma once
// Move-only owners of Win32 handles; copying one does not compile.

#include <windows.h>

#include <memory>
#include <type_traits>

namespace vi {

struct HandleCloser {
  void operator()(HANDLE h) const {
    if (h != nullptr && h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
};

// A kernel handle; INVALID_HANDLE_VALUE (what CreateFileW fails with) counts as empty.
class FileHandle {
 public:
  explicit FileHandle(HANDLE h = nullptr) : handle_(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
  HANDLE get() const { return handle_.get(); }
  explicit operator bool() const { return handle_ != nullptr; }
  void reset(HANDLE h = nullptr) { handle_.reset(h == INVALID_HANDLE_VALUE ? nullptr : h); }

 private:
  std::unique_ptr<void, HandleCloser> handle_;
};

struct FindCloser {
  void operator()(HANDLE search) const { FindClose(search); }
};
// A search of FindFirstFileExW; INVALID_HANDLE_VALUE counts as empty.
class FindHandle {
 public:
  explicit FindHandle(HANDLE search) : handle_(search == INVALID_HANDLE_VALUE ? nullptr : search) {}
  HANDLE get() const { return handle_.get(); }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  std::unique_ptr<void, FindCloser> handle_;
};

struct RegistryKeyCloser {
  void operator()(HKEY key) const { RegCloseKey(key); }
};
// An open registry key.
using RegistryKey = std::unique_ptr<std::remove_pointer_t<HKEY>, RegistryKeyCloser>;

}  // namespace vi
