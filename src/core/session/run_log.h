#pragma once
// The log of one start of the installer, for support staff: UTF-8 text, each line beginning with
// the local time. Lines wait in memory until the log is opened, so that the file work can come
// after the window's first paint. A log that cannot be written never stops the installation.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/fs/file_system.h"
#include "core/sync/spin_lock.h"

namespace vi {

// How the first line of every log begins, after its time: a log of this program is known by it.
inline constexpr std::u16string_view kLogHeading = u"VeltranoInst ";

// "<folder>\VeltranoInst.log"; the folder may end with a backslash or not.
Path DefaultLogPath(const Path& folder);
// The name with ".<number>" before its extension: "run.txt" and 1 give "run.1.txt".
Path NumberedLogPath(const Path& path, int number);
// Where the previous run's log is kept: "VeltranoInst.log" becomes "VeltranoInst.1.log".
inline Path PreviousLogPath(const Path& path) { return NumberedLogPath(path, 1); }

// How a message box's text goes into the log: "<kind>: <text>", or with "(not shown)" after the
// kind ("Message", "Error") when nobody is at the screen.
std::u16string MessageLogLine(std::u16string_view kind, std::u16string_view text, bool shown);

class RunLog {
 public:
  // `files` stays in use for the clock and the file; every call may come from any thread.
  explicit RunLog(FileSystem& files);
  RunLog(const RunLog&) = delete;
  RunLog& operator=(const RunLog&) = delete;

  // Text that must never reach the log (the server's password); it is written as "***".
  void Conceal(std::u16string secret);
  // One line per line of the text, stamped with the time of this call.
  void Write(std::u16string_view text);
  // Writes the lines so far, and from now on every line as it comes, to `path`. A previous log
  // of this program there is kept under its previous-run name (unless another file has that
  // name: then it is overwritten); any other file there is left alone, and the log goes beside
  // it, to the first of "<name>.2<ext>" to "<name>.9<ext>" that is free or a log of this program.
  // False, and nothing more written, when the file cannot be written.
  bool Open(const Path& path);

 private:
  std::string Line(std::u16string_view text) const;
  // The first of `path` and the names beside it that is free for the log; empty when none is.
  Path LogPathBeside(const Path& path);
  // True when nothing is at `path`, or a log of this program.
  bool FreeForLog(const Path& path);
  void WriteToFile(const std::string& bytes);

  FileSystem& files_;
  SpinLock lock_;
  std::vector<std::u16string> secrets_;
  std::string pending_;  // lines not yet in the file
  std::unique_ptr<File> file_;
  bool failed_ = false;
};

}  // namespace vi
