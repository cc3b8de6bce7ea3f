#pragma once
// The verified copy of a file and the dated copy of a configuration file made before the
// installation replaces it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/error.h"
#include "core/fs/file_system.h"

namespace vi {

// What a copy needs of the program around it.
class CopyHost {
 public:
  virtual ~CopyHost() = default;
  // A plain message box with an OK button.
  virtual void ShowMessage(std::u16string text) = 0;
};

// The longest path the copy accepts, in UTF-16 code units.
inline constexpr std::size_t kMaxCopyPath = 259;
// The block size of the copy; one buffer of it serves the whole copy.
inline constexpr std::size_t kCopyBlock = 16384;

// The error for a path longer than kMaxCopyPath.
InstallerError InvalidFileNameError();

// Copies `source` over `destination` and puts the copy on the medium. True when every byte of
// the source (as large as it was when opened) was written. A source that cannot be opened for
// reading and writing gives false, with the message "fileCopy NO [source]" unless `silent`; a size
// difference gives false with "copied N <> fsize M" and leaves the partial copy. `keepDate` 1, and
// only 1, gives the copy the source's modification time. Other file errors, and paths longer than
// kMaxCopyPath, fail.
Result<bool> CopyFileVerified(FileSystem& files, CopyHost& host, const Path& source,
                              const Path& destination, std::uint8_t keepDate, bool silent);

// " yymmdd-hhnnss" of the given time.
std::u16string BackupTimeStamp(const LocalTime& time);

// The dated copy of a configuration file, before it is made.
struct DatedCopy {
  Path source;
  Path copy;
};

// The copy of folder + name + ".txt" as folder + name + BackupTimeStamp(now) + ".txt". The
// folder ends with a backslash; a name longer than 50 characters is cut to 50. Nothing when there
// is no file to copy.
std::optional<DatedCopy> PlanDatedCopy(FileSystem& files, const Path& folder,
                                       std::u16string_view name);
// Makes the copy, keeping the file's modification time. True when it is complete; false when it
// was not made in full (the file cannot be opened, or the sizes differ): then the file must not
// be replaced. Fails as the copy does.
Result<bool> MakeDatedCopy(FileSystem& files, CopyHost& host, const DatedCopy& copy);

}  // namespace vi
