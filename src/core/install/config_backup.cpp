#include "core/install/config_backup.h"

#include <vector>

#include "core/error.h"
#include "core/text/convert.h"

namespace vi {
namespace {

constexpr std::size_t kMaxConfigName = 50;

void RefuseLongPath(const Path& path) {
  if (path.size() > kMaxCopyPath) throw InvalidFileNameError();
}

std::u16string TwoDigits(int value) {
  return {static_cast<char16_t>(u'0' + value / 10 % 10), static_cast<char16_t>(u'0' + value % 10)};
}

}  // namespace

InstallerError InvalidFileNameError() {
  return InstallerError(u"E/A-Fehler 3: Ungültiger Dateiname");
}

bool CopyFileVerified(FileSystem& files, CopyHost& host, const Path& source,
                      const Path& destination, std::uint8_t keepDate, bool silent) {
  RefuseLongPath(source);
  std::int64_t size = 0;
  std::int64_t total = 0;
  {
    const std::unique_ptr<File> from = files.OpenExisting(source);
    if (!from) {
      if (!silent) host.ShowMessage(u"fileCopy NO [" + source + u"]");
      return false;
    }
    RefuseLongPath(destination);
    // Declared after `from`, so the destination is closed first.
    const std::unique_ptr<File> to = files.Create(destination);
    size = from->Size();
    std::vector<char> buffer(kCopyBlock);
    std::size_t got = 0;
    std::size_t put = 0;
    do {
      got = from->Read(buffer.data(), buffer.size());
      put = got == 0 ? 0 : to->Write(buffer.data(), got);
      total += static_cast<std::int64_t>(put);
    } while (got != 0 && put == got);
  }
  if (size != total) {
    host.ShowMessage(u"copied " + Decimal(total) + u" <> fsize " + Decimal(size));
    return false;
  }
  if (keepDate == 1) files.CopyModificationTime(source, destination);
  return true;
}

std::u16string BackupTimeStamp(const LocalTime& time) {
  return u" " + TwoDigits(time.year % 100) + TwoDigits(time.month) + TwoDigits(time.day) + u"-" +
         TwoDigits(time.hour) + TwoDigits(time.minute) + TwoDigits(time.second);
}

bool BackupConfigFile(FileSystem& files, CopyHost& host, const Path& folder,
                      std::u16string_view name, std::vector<Path>& copies) {
  const std::u16string_view base = name.substr(0, kMaxConfigName);
  const Path source = folder + std::u16string(base) + u".txt";
  const Path destination = folder + std::u16string(base) + BackupTimeStamp(files.Now()) + u".txt";
  if (!files.Exists(source)) return true;
  copies.push_back(destination);
  return CopyFileVerified(files, host, source, destination, 1, true);
}

}  // namespace vi
