#include "core/shell/uninstall_entry.h"

#include "core/install/install_files.h"
#include "core/text/convert.h"

namespace vi {

std::u16string EntryLocation(std::u16string_view folder) {
  if (folder.size() > 3 && folder.ends_with(u'\\')) folder.remove_suffix(1);
  return std::u16string(folder);
}

std::u16string UninstallEntryTexts(const Path& folder, std::string_view version,
                                   std::string_view publisher) {
  std::u16string texts;
  const auto add = [&](std::u16string_view name, std::u16string_view value,
                       std::u16string_view more = {}, std::u16string_view last = {}) {
    if (!value.empty())
      texts.append(name).append(1, u'\0').append(value).append(more).append(last).append(1, u'\0');
  };
  const std::u16string location = EntryLocation(folder);
  const std::u16string uninstaller = u"\"" + folder + std::u16string(kInstallerCopy.name) + u"\"";
  add(u"DisplayName", u"Veltrano");
  add(u"DisplayVersion", Utf8ToUtf16(version));
  add(u"Publisher", Utf8ToUtf16(publisher));
  add(kInstallLocation, location);
  add(u"DisplayIcon", folder, kProgramFile);
  add(u"UninstallString", uninstaller, u" /UNINSTALL");
  add(u"QuietUninstallString", uninstaller, u" /UNINSTALL /VERYSILENT");
  // Running the installer again on its folder repairs and updates it.
  add(u"ModifyPath", uninstaller, u" /DIR=\"" + location, u"\"");
  return texts;
}

}  // namespace vi
