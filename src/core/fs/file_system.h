#pragma once
// The file operations the core needs. Paths are in the installer's Windows form (drive letters,
// backslashes); the POSIX implementation maps them for native tests.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.h"

namespace vi {

using Path = std::u16string;

// Tells one state of a file from another without reading it: which file it is, its size and the
// time of its last write. A file replaced or written since keeps none of them all.
struct FileStamp {
  std::uint64_t volume = 0;
  std::uint64_t id = 0;
  std::int64_t size = 0;
  std::int64_t modified = 0;  // in the system's own units
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// An open file; closed when destroyed. Failures carry the system's text.
class File {
 public:
  virtual ~File() = default;
  // Bytes read, 0 at the end.
  virtual Result<std::size_t> Read(char* buffer, std::size_t capacity) = 0;
  // Bytes written; fewer than asked only when the medium is full.
  virtual Result<std::size_t> Write(const char* data, std::size_t size) = 0;
  virtual Result<std::int64_t> Size() = 0;
  // Puts everything written onto the medium, so that it survives a power loss.
  virtual Status Flush() = 0;
  // Cuts the file to nothing, in place; the next write goes to its start.
  virtual Status Truncate() = 0;
  // The file's stamp as it stays once the file is closed: where closing would move the time of
  // the last write, that time is fixed now. Nothing when the system cannot tell.
  virtual std::optional<FileStamp> FixedStamp() = 0;
};

struct LocalTime {
  int year, month, day, hour, minute, second;
};

enum class ReadResult { Ok, Missing, Unreadable };

enum class DirectoryOutcome { Created, Exists, Failed };

struct DirectoryResult {
  DirectoryOutcome outcome;
  int systemError = 0;  // the system's own error code when it failed
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // An existing file opened for reading and writing, others allowed to read and write; null
  // when it cannot be opened so (missing, read-only, locked).
  virtual std::unique_ptr<File> OpenExisting(const Path& path) = 0;
  // An existing file opened for reading that nobody may write while it is open (where the
  // system can deny it); it may still be renamed. Null when it cannot be opened so.
  virtual std::unique_ptr<File> OpenUnwritable(const Path& path) = 0;
  // Creates the file or truncates an existing one.
  virtual Result<std::unique_ptr<File>> Create(const Path& path) = 0;
  // Creates a file that must not exist yet; others may read it but neither write nor delete it
  // while it is open. Fails also when the name is taken.
  virtual Result<std::unique_ptr<File>> CreateNew(const Path& path) = 0;
  // The whole content, or why there is none.
  ReadResult ReadAll(const Path& path, std::string& content) {
    return ReadAtMost(path, std::string::npos, content);
  }
  // The first `limit` bytes of the content (all of a shorter file), or why there are none.
  virtual ReadResult ReadAtMost(const Path& path, std::size_t limit, std::string& content) = 0;

  virtual bool Exists(const Path& path) = 0;
  // Nothing when the file is missing or cannot be looked at.
  virtual std::optional<FileStamp> StampOf(const Path& path) = 0;
  // A directory; a symbolic link or junction counts only when it can also be opened.
  virtual bool IsDirectory(const Path& path) = 0;
  // False when the file could not be removed (missing included).
  virtual bool Remove(const Path& path) = 0;
  // Moves `from` over `to`, replacing it in one step.
  virtual Status Replace(const Path& from, const Path& to) = 0;
  // False when another program holds the file so that it cannot be replaced now; a missing
  // file can be.
  virtual bool CanReplace(const Path& path) = 0;
  // The names of the programs that hold the file open, where the system can tell.
  virtual std::vector<std::u16string> ProgramsUsing(const Path& path) = 0;
  // The names of the files (not folders) directly in `folder`, which ends with a backslash;
  // nothing when it cannot be listed.
  virtual std::vector<std::u16string> FileNames(const Path& folder) = 0;
  // One level; the parent must exist. Exists when anything of that name is there already.
  virtual DirectoryResult MakeDirectory(const Path& path) = 0;
  // The text in the system's ANSI code page, in which text files are written; a character the
  // code page lacks becomes "?".
  virtual std::string InAnsiCodePage(std::u16string_view text) = 0;

  // Gives `to` the last-write time of `from`, as a local file-system date with two-second
  // resolution (an odd second is dropped). False when that failed.
  virtual bool CopyModificationTime(const Path& from, const Path& to) = 0;
  virtual LocalTime Now() = 0;
  // The current date and time in UTC.
  virtual LocalTime UtcNow() = 0;

  // Free bytes available to this user on the volume of a root such as "C:\"; nothing when
  // it cannot be queried.
  virtual std::optional<std::int64_t> FreeBytes(const Path& root) = 0;
};

}  // namespace vi
