#include "core/install/config_backup.h"

#include <vector>

#include "core/error.h"
#include "core/text/convert.h"

namespace vi {
namespace {

constexpr std::size_t kMaxConfigName = 50;

// Keeps the last two digits and pads with zero: 7 gives "07".
std::u16string TwoDigits(int value) {
  return {static_cast<char16_t>(u'0' + value / 10 % 10), static_cast<char16_t>(u'0' + value % 10)};
}

}  // namespace

InstallerError InvalidFileNameError() {
  return InstallerError("E/A-Fehler 3: Ungültiger Dateiname"_w);
}

Result<bool> CopyFileVerified(FileSystem& files, CopyHost& host, const Path& source,
                              const Path& destination, std::uint8_t keepDate, bool silent) {
  if (source.size() > kMaxCopyPath) return InvalidFileNameError();
  std::int64_t size = 0;
  std::int64_t total = 0;
  {
    const std::unique_ptr<File> from = files.OpenExisting(source);
    if (!from) {
      if (!silent) host.ShowMessage("fileCopy NO ["_w + source + u"]");
      return false;
    }
    if (destination.size() > kMaxCopyPath) return InvalidFileNameError();
    // Declared after `from`, so the destination is closed first.
    const Result<std::unique_ptr<File>> to = files.Create(destination);
    if (!to) return to.error();
    const Result<std::int64_t> sourceSize = from->Size();
    if (!sourceSize) return sourceSize.error();
    size = *sourceSize;
    std::vector<char> buffer(kCopyBlock);
    for (;;) {
      const Result<std::size_t> got = from->Read(buffer.data(), buffer.size());
      if (!got) return got.error();
      if (*got == 0) break;
      const Result<std::size_t> put = (*to)->Write(buffer.data(), *got);
      if (!put) return put.error();
      total += static_cast<std::int64_t>(*put);
      if (*put != *got) break;  // the medium is full
    }
    if (size == total) {
      if (Status flushed = (*to)->Flush(); !flushed) return std::move(flushed).error();
    }
  }
  if (size != total) {
    host.ShowMessage(u"copied " + Decimal(total) + u" <> fsize " + Decimal(size));
    return false;
  }
  if (keepDate == 1) files.CopyModificationTime(source, destination);
  return true;
}

// 7 March 2025, 09:05:02 gives " 250307-090502".
std::u16string BackupTimeStamp(const LocalTime& time) {
  std::u16string stamp = u" ";
  for (const int value : {time.year % 100, time.month, time.day}) stamp += TwoDigits(value);
  stamp += u'-';
  for (const int value : {time.hour, time.minute, time.second}) stamp += TwoDigits(value);
  return stamp;
}

std::optional<DatedCopy> PlanDatedCopy(FileSystem& files, const Path& folder,
                                       std::u16string_view name) {
  // The cut applies to the source too: for a name of 60 characters, the file named by its first 50
  // is looked for and copied.
  const Path base = folder + std::u16string(name.substr(0, kMaxConfigName));
  Path source = base + u".txt";
  if (!files.Exists(source)) return std::nullopt;
  return DatedCopy{std::move(source), base + BackupTimeStamp(files.Now()) + u".txt"};
}

Result<bool> MakeDatedCopy(FileSystem& files, CopyHost& host, const DatedCopy& copy) {
  // The 1 keeps the modification time. The true only silences the message for a source that cannot
  // be opened; a size difference is still shown.
  return CopyFileVerified(files, host, copy.source, copy.copy, 1, true);
}

}  // namespace vi
