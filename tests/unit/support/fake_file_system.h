#pragma once
// A file system held in memory, for tests of code that reads, writes or creates files. Paths are
// compared exactly; drive roots ("c:") always exist as directories.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/fs/file_system.h"
#include "platform/text_encoding.h"

namespace vi {

class FakeFileSystem : public FileSystem {
 public:
  static constexpr int kPathNotFound = 3;  // the code Windows gives for a missing parent
  std::map<Path, std::string> files;
  std::set<Path> directories;
  // Files that exist but cannot be opened or read (locked).
  std::set<Path> locked;
  // Free bytes by root ("C:\"); a root not listed cannot be queried.
  std::map<Path, std::int64_t> freeBytes;
  // Error codes MakeDirectory reports for a path instead of creating it.
  std::map<Path, int> makeDirectoryErrors;
  std::map<Path, LocalTime> modificationTimes;
  LocalTime now{2024, 1, 2, 3, 4, 6};
  // Bytes the medium still takes; a write beyond them is cut short.
  std::size_t spaceLeft = SIZE_MAX;
  // Every path passed to Remove, in order.
  std::vector<Path> removeCalls;
  // Every query of FreeBytes, in order.
  std::vector<Path> freeBytesQueries;
  // The size of the flushed file at every Flush, in order; flushes fail while `flushFails`.
  std::vector<std::size_t> flushedSizes;
  bool flushFails = false;

  std::unique_ptr<File> OpenExisting(const Path& path) override {
    if (!files.contains(path) || locked.contains(path)) return nullptr;
    return std::make_unique<MemoryFile>(files[path], *this);
  }

  // Nothing keeps others from writing here.
  std::unique_ptr<File> OpenUnwritable(const Path& path) override {
    if (!files.contains(path) || locked.contains(path)) return nullptr;
    return std::make_unique<MemoryFile>(files[path], *this);
  }

  Result<std::unique_ptr<File>> Create(const Path& path) override {
    if (locked.contains(path) || IsDirectory(path) || !ParentExists(path)) {
      return InstallerError(u"cannot create " + path);
    }
    std::string& content = files[path];
    content.clear();
    return std::make_unique<MemoryFile>(content, *this);
  }

  Result<std::unique_ptr<File>> CreateNew(const Path& path) override {
    // A directory of that name counts as taken too. The checks for a lock and for the parent are
    // left to Create.
    if (Exists(path)) return InstallerError(u"exists already: " + path);
    return Create(path);
  }

  ReadResult ReadAtMost(const Path& path, std::size_t limit, std::string& content) override {
    if (!files.contains(path)) return ReadResult::Missing;
    if (locked.contains(path)) return ReadResult::Unreadable;
    // A file longer than the limit is cut and still reported as Ok.
    content = files[path].substr(0, limit);
    return ReadResult::Ok;
  }

  bool Exists(const Path& path) override { return files.contains(path) || IsDirectory(path); }

  std::optional<FileStamp> StampOf(const Path& path) override {
    const auto file = files.find(path);
    if (file == files.end()) return std::nullopt;
    return StampOfContent(file->second);
  }

  bool IsDirectory(const Path& path) override {
    return directories.contains(path) || IsDriveRoot(path);
  }

  bool Remove(const Path& path) override {
    // Recorded before the outcome is known, so the list also holds attempts on locked or missing
    // files.
    removeCalls.push_back(path);
    if (locked.contains(path)) return false;
    return files.erase(path) == 1;
  }

  Status Replace(const Path& from, const Path& to) override {
    if (!files.contains(from) || locked.contains(from) || locked.contains(to)) {
      return InstallerError(u"cannot replace " + to);
    }
    files[to] = std::move(files[from]);
    files.erase(from);
    return {};
  }

  bool CanReplace(const Path& path) override { return !locked.contains(path); }
  std::vector<std::u16string> ProgramsUsing(const Path& path) override {
    return locked.contains(path) ? std::vector<std::u16string>{u"Holder.exe"}
                                 : std::vector<std::u16string>{};
  }

  std::vector<std::u16string> FileNames(const Path& folder) override {
    std::vector<std::u16string> names;
    for (const auto& [path, content] : files) {
      // The folder must end with a backslash. For "c:\" the file c:\a.exe gives "a.exe", while
      // c:\sub\b.exe is left out because another backslash follows.
      if (path.starts_with(folder) && path.find(u'\\', folder.size()) == Path::npos) {
        names.push_back(path.substr(folder.size()));
      }
    }
    return names;
  }
  DirectoryResult MakeDirectory(const Path& path) override {
    // Looked up first, so a code set by a test wins even where the directory exists.
    if (const auto error = makeDirectoryErrors.find(path); error != makeDirectoryErrors.end()) {
      return {DirectoryOutcome::Failed, error->second};
    }
    if (Exists(path)) return {DirectoryOutcome::Exists};
    // One level is created per call; the caller has to make missing parents first, from the top
    // down.
    if (!ParentExists(path)) return {DirectoryOutcome::Failed, kPathNotFound};
    directories.insert(path);
    return {DirectoryOutcome::Created};
  }

  std::string InAnsiCodePage(std::u16string_view text) override { return ToAnsiCodePage(text); }

  bool CopyModificationTime(const Path& from, const Path& to) override {
    const auto time = modificationTimes.find(from);
    if (time == modificationTimes.end() || !files.contains(to)) return false;
    LocalTime copied = time->second;
    // Rounds down to an even second, as on FAT volumes, which store this time in steps of two
    // seconds: 7 becomes 6. Code that compares times after copying them must allow for that.
    copied.second -= copied.second % 2;
    modificationTimes[to] = copied;
    return true;
  }

  LocalTime Now() override { return now; }
  LocalTime UtcNow() override { return now; }

  std::optional<std::int64_t> FreeBytes(const Path& root) override {
    // Noted even when the root is unknown, so tests can check what was asked as well as what was
    // answered.
    freeBytesQueries.push_back(root);
    const auto found = freeBytes.find(root);
    if (found == freeBytes.end()) return std::nullopt;
    return found->second;
  }

 private:
  // Reads and writes one file's content in place, from a position that starts at 0.
  class MemoryFile : public File {
   public:
    MemoryFile(std::string& content, FakeFileSystem& files) : content_(content), files_(files) {}
    Result<std::size_t> Read(char* buffer, std::size_t capacity) override {
      const std::size_t count = std::min(capacity, content_.size() - position_);
      std::memcpy(buffer, content_.data() + position_, count);
      position_ += count;
      return count;
    }
    Result<std::size_t> Write(const char* data, std::size_t size) override {
      const std::size_t overwritten = std::min(size, content_.size() - position_);
      const std::size_t count = std::min(size, overwritten + files_.spaceLeft);
      content_.replace(position_, overwritten, data, count);
      files_.spaceLeft -= count - std::min(count, overwritten);
      position_ += count;
      return count;
    }
    Result<std::int64_t> Size() override { return static_cast<std::int64_t>(content_.size()); }
    Status Flush() override {
      files_.flushedSizes.push_back(content_.size());
      if (files_.flushFails) return InstallerError(u"cannot flush");
      return {};
    }
    Status Truncate() override {
      content_.clear();
      position_ = 0;
      return {};
    }
    std::optional<FileStamp> FixedStamp() override { return StampOfContent(content_); }

   private:
    std::string& content_;
    FakeFileSystem& files_;
    std::size_t position_ = 0;
  };

  // The content's hash stands in for the time of the last write.
  static FileStamp StampOfContent(const std::string& content) {
    // Equal content gives an equal stamp, whether asked by path or through an open file. Writing
    // the same bytes again therefore does not look like a change.
    return FileStamp{0, 0, static_cast<std::int64_t>(content.size()),
                     static_cast<std::int64_t>(std::hash<std::string>{}(content))};
  }

  static bool IsDriveRoot(const Path& path) {
    // Takes both "c:" and "c:\". ParentExists needs the short form, since it cuts the backslash
    // off.
    return (path.size() == 2 && path[1] == u':') || (path.size() == 3 && path.ends_with(u":\\"));
  }

  bool ParentExists(const Path& path) {
    const std::size_t separator = path.rfind(u'\\');
    // For c:\a.exe the parent is "c:", a drive root. A path without a backslash is treated as
    // having a parent.
    return separator == Path::npos || IsDirectory(path.substr(0, separator));
  }
};

}  // namespace vi
