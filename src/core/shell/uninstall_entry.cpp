#include "core/shell/uninstall_entry.h"

#include "core/install/install_files.h"
#include "core/text/convert.h"

namespace vi {

std::u16string EntryLocation(std::u16string_view folder) {
  if (folder.size() > 3 && folder.ends_with(u'\\')) folder.remove_suffix(1);
  return std::u16string(folder);
}

std::vector<RegistryValue> UninstallEntryValues(const Path& folder, std::string_view version,
                                                std::string_view publisher, std::int64_t bytes) {
  const std::u16string location = EntryLocation(folder);
  const std::u16string uninstaller =
      u"\"" + folder + std::u16string(kInstallerCopy.name) + u"\" /UNINSTALL";
  std::vector<RegistryValue> values{
      {u"DisplayName", u"Veltrano", {}},
      {u"DisplayVersion", Utf8ToUtf16(version), {}},
      {kInstallLocation, location, {}},
      {u"DisplayIcon", folder + std::u16string(kProgramFile), {}},
      {u"UninstallString", uninstaller, {}},
      {u"QuietUninstallString", uninstaller + u" /VERYSILENT", {}},
      // Running the installer again on the folder repairs and updates it.
      {u"ModifyPath",
       u"\"" + folder + std::u16string(kInstallerCopy.name) + u"\" /DIR=\"" + location + u"\"",
       {}},
      {u"EstimatedSize", {}, static_cast<std::uint32_t>((bytes + 1023) / 1024)},
      {u"NoRepair", {}, 1},
  };
  if (!publisher.empty()) values.push_back({u"Publisher", Utf8ToUtf16(publisher), {}});
  return values;
}

}  // namespace vi
