#include "platform/local_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "core/error.h"
#include "core/text/convert.h"
#include "platform/posix/native_path.h"
#include "platform/text_encoding.h"

namespace vi {
namespace {

InstallerError ErrnoError(int error) { return InstallerError(Utf8ToUtf16(std::strerror(error))); }

// The time now, broken down by `localtime_r` or `gmtime_r`.
LocalTime TimeOf(std::tm* (*breakDown)(const std::time_t*, std::tm*)) {
  const std::time_t now = std::time(nullptr);
  std::tm time{};
  breakDown(&now, &time);
  return {time.tm_year + 1900, time.tm_mon + 1, time.tm_mday,
          time.tm_hour,        time.tm_min,     time.tm_sec};
}

// Owns a file descriptor.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_;
};

FileStamp StampOfStatus(const struct stat& status) {
  return FileStamp{
      static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
      status.st_size,
      static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

class PosixFile : public File {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}

  Result<std::size_t> Read(char* buffer, std::size_t capacity) override {
    for (;;) {
      const ssize_t got = ::read(fd_.get(), buffer, capacity);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) return ErrnoError(errno);
    }
  }

  Result<std::size_t> Write(const char* data, std::size_t size) override {
    std::size_t done = 0;
    while (done < size) {
      const ssize_t put = ::write(fd_.get(), data + done, size - done);
      if (put < 0 && errno == EINTR) continue;
      if (put < 0 && errno == ENOSPC) break;
      if (put < 0) return ErrnoError(errno);
      done += static_cast<std::size_t>(put);
    }
    return done;
  }

  Result<std::int64_t> Size() override {
    struct stat status {};
    if (::fstat(fd_.get(), &status) != 0) return ErrnoError(errno);
    return static_cast<std::int64_t>(status.st_size);
  }

  Status Flush() override {
    if (::fsync(fd_.get()) != 0) return ErrnoError(errno);
    return {};
  }

  Status Truncate() override {
    if (::ftruncate(fd_.get(), 0) != 0 || ::lseek(fd_.get(), 0, SEEK_SET) != 0) {
      return ErrnoError(errno);
    }
    return {};
  }

  // Closing a file leaves its time here as it is.
  std::optional<FileStamp> FixedStamp() override {
    struct stat status {};
    if (::fstat(fd_.get(), &status) != 0) return std::nullopt;
    return StampOfStatus(status);
  }

 private:
  Descriptor fd_;
};

class PosixFileSystem : public FileSystem {
 public:
  std::unique_ptr<File> OpenExisting(const Path& path) override {
    const int fd = ::open(NativePath(path).c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return nullptr;
    auto file = std::make_unique<PosixFile>(fd);
    // A file without the owner's write permission counts as read-only, also for root.
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || !(status.st_mode & S_IWUSR)) {
      return nullptr;
    }
    return file;
  }

  // POSIX cannot keep others from writing; the file is opened for reading all the same.
  std::unique_ptr<File> OpenUnwritable(const Path& path) override {
    const int fd = ::open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    return std::make_unique<PosixFile>(fd);
  }

  Result<std::unique_ptr<File>> Create(const Path& path) override {
    const int fd = ::open(NativePath(path).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return ErrnoError(errno);
    return std::make_unique<PosixFile>(fd);
  }

  Result<std::unique_ptr<File>> CreateNew(const Path& path) override {
    const int fd =
        ::open(NativePath(path).c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return ErrnoError(errno);
    return std::make_unique<PosixFile>(fd);
  }

  ReadResult ReadAtMost(const Path& path, std::size_t limit, std::string& content) override {
    Descriptor fd(::open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd)
      return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Unreadable;
    std::string text;
    char buffer[16384];
    while (text.size() < limit) {
      const ssize_t got = ::read(fd.get(), buffer, std::min(sizeof buffer, limit - text.size()));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return ReadResult::Unreadable;
      if (got == 0) break;
      text.append(buffer, static_cast<std::size_t>(got));
    }
    content = std::move(text);
    return ReadResult::Ok;
  }

  bool Exists(const Path& path) override {
    struct stat status {};
    return ::stat(NativePath(path).c_str(), &status) == 0;
  }

  std::optional<FileStamp> StampOf(const Path& path) override {
    struct stat status {};
    if (::stat(NativePath(path).c_str(), &status) != 0) return std::nullopt;
    return StampOfStatus(status);
  }

  bool IsDirectory(const Path& path) override {
    // stat follows links, and opening the directory proves that a link leads somewhere usable.
    const std::string native = NativePath(path);
    struct stat status {};
    if (::stat(native.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return false;
    Descriptor fd(::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return static_cast<bool>(fd);
  }

  bool Remove(const Path& path) override { return ::unlink(NativePath(path).c_str()) == 0; }

  Status Replace(const Path& from, const Path& to) override {
    if (::rename(NativePath(from).c_str(), NativePath(to).c_str()) != 0) return ErrnoError(errno);
    return {};
  }

  // Open files never keep a file here from being renamed over: nothing holds one.
  bool CanReplace(const Path&) override { return true; }
  std::vector<std::u16string> ProgramsUsing(const Path&) override { return {}; }

  std::vector<std::u16string> FileNames(const Path& folder) override {
    std::vector<std::u16string> names;
    const std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(NativePath(folder).c_str()),
                                                        ::closedir);
    if (!directory) return names;
    while (const dirent* entry = ::readdir(directory.get())) {
      // Some file systems (and emulators) leave the type unknown: then the file says.
      struct stat status {};
      const bool regular =
          entry->d_type == DT_REG ||
          (entry->d_type == DT_UNKNOWN &&
           ::fstatat(::dirfd(directory.get()), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(status.st_mode));
      if (regular) names.push_back(Utf8ToUtf16(entry->d_name));
    }
    return names;
  }

  DirectoryResult MakeDirectory(const Path& path) override {
    if (::mkdir(NativePath(path).c_str(), 0777) == 0) return {DirectoryOutcome::Created};
    if (errno == EEXIST) return {DirectoryOutcome::Exists};
    return {DirectoryOutcome::Failed, errno};
  }

  std::string InAnsiCodePage(std::u16string_view text) override { return ToAnsiCodePage(text); }

  bool CopyModificationTime(const Path& from, const Path& to) override {
    struct stat status {};
    if (::stat(NativePath(from).c_str(), &status) != 0) return false;
    std::tm local{};
    if (::localtime_r(&status.st_mtime, &local) == nullptr) return false;
    // A file-system date holds the years 1980 to 2107 and even seconds only.
    if (local.tm_year < 80 || local.tm_year > 207) return false;
    local.tm_sec &= ~1;
    local.tm_isdst = -1;
    const std::time_t rounded = std::mktime(&local);
    if (rounded == static_cast<std::time_t>(-1)) return false;
    const struct timespec times[2] = {{0, UTIME_OMIT}, {rounded, 0}};
    return ::utimensat(AT_FDCWD, NativePath(to).c_str(), times, 0) == 0;
  }

  LocalTime Now() override { return TimeOf(::localtime_r); }
  LocalTime UtcNow() override { return TimeOf(::gmtime_r); }

  std::optional<std::int64_t> FreeBytes(const Path& root) override {
    // A drive root such as "C:\" means the file system this machine runs from.
    const bool driveRoot = root.size() == 3 && root[1] == u':' && root[2] == u'\\';
    const std::string native = driveRoot ? std::string("/") : NativePath(root);
    struct statvfs volume {};
    if (::statvfs(native.c_str(), &volume) != 0) return std::nullopt;
    return static_cast<std::int64_t>(volume.f_bavail) * static_cast<std::int64_t>(volume.f_frsize);
  }
};

}  // namespace

std::unique_ptr<FileSystem> CreateLocalFileSystem() { return std::make_unique<PosixFileSystem>(); }

}  // namespace vi
