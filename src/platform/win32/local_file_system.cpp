#include "platform/local_file_system.h"

#include <windows.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "core/error.h"
#include "platform/text_encoding.h"
#include "platform/win32/handles.h"
#include "platform/win32/restart_manager.h"
#include "platform/win32/system_message.h"

namespace vi {
namespace {

const wchar_t* Wide(const Path& path) { return reinterpret_cast<const wchar_t*>(path.c_str()); }

InstallerError LastError() { return InstallerError(SystemMessage(GetLastError())); }

// The time now, as `GetLocalTime` or `GetSystemTime` gives it.
LocalTime TimeOf(void(WINAPI* get)(LPSYSTEMTIME)) {
  SYSTEMTIME now{};
  get(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

constexpr DWORD kShareReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr DWORD kLargestBlock = 1u << 30;

std::optional<FileStamp> StampOfHandle(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(file, &information)) return std::nullopt;
  const auto join = [](DWORD high, DWORD low) { return (std::uint64_t{high} << 32) | low; };
  return FileStamp{
      information.dwVolumeSerialNumber, join(information.nFileIndexHigh, information.nFileIndexLow),
      static_cast<std::int64_t>(join(information.nFileSizeHigh, information.nFileSizeLow)),
      static_cast<std::int64_t>(join(information.ftLastWriteTime.dwHighDateTime,
                                     information.ftLastWriteTime.dwLowDateTime))};
}

class Win32File : public File {
 public:
  explicit Win32File(FileHandle handle) : handle_(std::move(handle)) {}

  Result<std::size_t> Read(char* buffer, std::size_t capacity) override {
    DWORD got = 0;
    if (!ReadFile(handle_.get(), buffer,
                  static_cast<DWORD>(std::min<std::size_t>(capacity, kLargestBlock)), &got,
                  nullptr)) {
      return LastError();
    }
    return std::size_t{got};
  }

  Result<std::size_t> Write(const char* data, std::size_t size) override {
    std::size_t done = 0;
    while (done < size) {
      DWORD put = 0;
      const DWORD block = static_cast<DWORD>(std::min<std::size_t>(size - done, kLargestBlock));
      if (!WriteFile(handle_.get(), data + done, block, &put, nullptr)) {
        const DWORD error = GetLastError();
        if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL) break;
        return InstallerError(SystemMessage(error));
      }
      if (put == 0) break;
      done += put;
    }
    return done;
  }

  Result<std::int64_t> Size() override {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handle_.get(), &size)) return LastError();
    return std::int64_t{size.QuadPart};
  }

  Status Flush() override {
    if (!FlushFileBuffers(handle_.get())) return LastError();
    return {};
  }

  Status Truncate() override {
    if (!SetFilePointerEx(handle_.get(), LARGE_INTEGER{}, nullptr, FILE_BEGIN) ||
        !SetEndOfFile(handle_.get())) {
      return LastError();
    }
    return {};
  }

  std::optional<FileStamp> FixedStamp() override {
    const std::optional<FileStamp> stamp = StampOfHandle(handle_.get());
    if (!stamp) return stamp;
    // A time set through the handle is one the file system no longer moves when it closes the
    // written file; a handle only for reading changes nothing and may not set it.
    const auto time = static_cast<std::uint64_t>(stamp->modified);
    const FILETIME written{static_cast<DWORD>(time), static_cast<DWORD>(time >> 32)};
    SetFileTime(handle_.get(), nullptr, nullptr, &written);
    return stamp;
  }

 private:
  FileHandle handle_;
};

// The local date of a file time, reduced to what a file-system date holds (two-second steps).
bool ToFileSystemDate(const FILETIME& utc, FILETIME& rounded) {
  FILETIME local{};
  WORD date = 0, time = 0;
  FILETIME roundedLocal{};
  return FileTimeToLocalFileTime(&utc, &local) && FileTimeToDosDateTime(&local, &date, &time) &&
         DosDateTimeToFileTime(date, time, &roundedLocal) &&
         LocalFileTimeToFileTime(&roundedLocal, &rounded);
}

class Win32FileSystem : public FileSystem {
 public:
  std::unique_ptr<File> OpenExisting(const Path& path) override {
    FileHandle file(CreateFileW(Wide(path), GENERIC_READ | GENERIC_WRITE, kShareReadWrite, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // Windows refuses write access to a read-only file; a program run with every right (as
    // Wine under root is) is held to the same rule.
    BY_HANDLE_FILE_INFORMATION information{};
    if (!file || !GetFileInformationByHandle(file.get(), &information) ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY)) {
      return nullptr;
    }
    return std::make_unique<Win32File>(std::move(file));
  }

  std::unique_ptr<File> OpenUnwritable(const Path& path) override {
    FileHandle file(CreateFileW(Wide(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return nullptr;
    return std::make_unique<Win32File>(std::move(file));
  }

  Result<std::unique_ptr<File>> Create(const Path& path) override {
    FileHandle file(CreateFileW(Wide(path), GENERIC_READ | GENERIC_WRITE, kShareReadWrite, nullptr,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return LastError();
    return std::make_unique<Win32File>(std::move(file));
  }

  Result<std::unique_ptr<File>> CreateNew(const Path& path) override {
    FileHandle file(CreateFileW(Wide(path), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return LastError();
    return std::make_unique<Win32File>(std::move(file));
  }

  ReadResult ReadAtMost(const Path& path, std::size_t limit, std::string& content) override {
    // Read with writers shut out, so a half-written file is never taken.
    FileHandle file(CreateFileW(Wide(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
      const DWORD error = GetLastError();
      return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                 ? ReadResult::Missing
                 : ReadResult::Unreadable;
    }
    std::string text;
    char buffer[16384];
    while (text.size() < limit) {
      DWORD got = 0;
      const DWORD wanted = static_cast<DWORD>(std::min(sizeof buffer, limit - text.size()));
      if (!ReadFile(file.get(), buffer, wanted, &got, nullptr)) return ReadResult::Unreadable;
      if (got == 0) break;
      text.append(buffer, got);
    }
    content = std::move(text);
    return ReadResult::Ok;
  }

  bool Exists(const Path& path) override {
    return GetFileAttributesW(Wide(path)) != INVALID_FILE_ATTRIBUTES;
  }

  std::optional<FileStamp> StampOf(const Path& path) override {
    FileHandle file(CreateFileW(Wide(path), FILE_READ_ATTRIBUTES,
                                kShareReadWrite | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return std::nullopt;
    return StampOfHandle(file.get());
  }

  bool IsDirectory(const Path& path) override {
    const DWORD attributes = GetFileAttributesW(Wide(path));
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      return false;
    }
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return true;
    // A link or junction counts only when it leads to a directory that opens.
    FileHandle directory(CreateFileW(Wide(path), 0, kShareReadWrite | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return static_cast<bool>(directory);
  }

  bool Remove(const Path& path) override { return DeleteFileW(Wide(path)) != 0; }

  Status Replace(const Path& from, const Path& to) override {
    if (!MoveFileExW(Wide(from), Wide(to), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return LastError();
    }
    return {};
  }

  bool CanReplace(const Path& path) override {
    // What replacing needs: write and delete access with nobody else holding the file.
    FileHandle file(CreateFileW(Wide(path), GENERIC_WRITE | DELETE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file) return true;
    const DWORD error = GetLastError();
    return error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION;
  }

  std::vector<std::u16string> ProgramsUsing(const Path& path) override {
    return ProgramsHoldingFile(path);
  }

  std::vector<std::u16string> FileNames(const Path& folder) override {
    std::vector<std::u16string> names;
    WIN32_FIND_DATAW found{};
    const Path pattern = folder + u"*";
    FindHandle search(FindFirstFileExW(Wide(pattern), FindExInfoBasic, &found,
                                       FindExSearchNameMatch, nullptr, 0));
    if (!search) return names;
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        names.emplace_back(reinterpret_cast<const char16_t*>(found.cFileName));
      }
    } while (FindNextFileW(search.get(), &found));
    return names;
  }

  DirectoryResult MakeDirectory(const Path& path) override {
    if (CreateDirectoryW(Wide(path), nullptr)) return {DirectoryOutcome::Created};
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS) return {DirectoryOutcome::Exists};
    return {DirectoryOutcome::Failed, static_cast<int>(error)};
  }

  std::string InAnsiCodePage(std::u16string_view text) override { return ToAnsiCodePage(text); }

  bool CopyModificationTime(const Path& from, const Path& to) override {
    WIN32_FILE_ATTRIBUTE_DATA source{};
    FILETIME rounded{};
    if (!GetFileAttributesExW(Wide(from), GetFileExInfoStandard, &source) ||
        !ToFileSystemDate(source.ftLastWriteTime, rounded)) {
      return false;
    }
    FileHandle target(CreateFileW(Wide(to), FILE_WRITE_ATTRIBUTES, kShareReadWrite, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return target && SetFileTime(target.get(), nullptr, nullptr, &rounded);
  }

  LocalTime Now() override { return TimeOf(GetLocalTime); }
  LocalTime UtcNow() override { return TimeOf(GetSystemTime); }

  std::optional<std::int64_t> FreeBytes(const Path& root) override {
    ULARGE_INTEGER available{};
    if (!GetDiskFreeSpaceExW(Wide(root), &available, nullptr, nullptr)) return std::nullopt;
    return static_cast<std::int64_t>(
        std::min<ULONGLONG>(available.QuadPart, std::numeric_limits<std::int64_t>::max()));
  }
};

}  // namespace

std::unique_ptr<FileSystem> CreateLocalFileSystem() { return std::make_unique<Win32FileSystem>(); }

}  // namespace vi
