#include "core/install/settings.h"

#include <algorithm>
#include <vector>

#include "core/error.h"
#include "core/text/convert.h"
#include "core/text/lines.h"
#include "core/trust/base64.h"
#include "core/trust/der.h"

namespace vi {
namespace {

constexpr std::u16string_view kPrefix = u"Installationseinstellungen: ";

InstallerError Refuse(std::u16string_view what) {
  return InstallerError(std::u16string(kPrefix) + std::u16string(what));
}

// The entry `name` with why its value is unusable.
InstallerError Unusable(std::u16string name, const InstallerError& why) {
  name += u": ";
  name += why.message();
  return Refuse(name);
}

std::u16string EntryName(std::string_view section, std::string_view key) {
  std::u16string name = u"[";
  name += Utf8ToUtf16(section);
  name += u"] ";
  name += Utf8ToUtf16(key);
  return name;
}

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

struct Entry {
  std::string section;
  std::string key;
  std::string value;
};

// The entries of an INI text, in order; comments and blank lines skipped.
Result<std::vector<Entry>> ReadEntries(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<Entry> entries;
  std::string section;
  int lineNumber = 0;
  while (!text.empty()) {
    const std::string_view line = Trim(TakeLine(text));
    ++lineNumber;
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = std::string(Trim(line.substr(1, line.size() - 2)));
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || Trim(line.substr(0, equals)).empty()) {
      return Refuse(u"Zeile " + Decimal(lineNumber) + " ist kein Eintrag der Form Name=Wert."_w);
    }
    entries.push_back({section, std::string(Trim(line.substr(0, equals))),
                       std::string(Trim(line.substr(equals + 1)))});
  }
  return entries;
}

bool HasControlCharacters(const Entry& entry) {
  return entry.value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos;
}

// One key or several, separated by commas, of the entry `name`.
Result<TrustedKeys> ParsePublicKeys(std::string_view value, const std::u16string& name) {
  TrustedKeys keys(static_cast<std::size_t>(std::ranges::count(value, ',')) + 1);
  std::string_view rest = value;
  for (P256PublicKey& key : keys) {
    const std::size_t comma = rest.find(',');
    const std::optional<std::string> der = DecodeBase64(Trim(rest.substr(0, comma)));
    if (!der) return Refuse(name + " ist kein Base64-Text."_w);
    const Result<P256PublicKey> parsed = ParseP256PublicKey(*der);
    if (!parsed) return Unusable(name, parsed.error());
    key = *parsed;
    rest.remove_prefix(comma + 1);  // nothing after the last key, where comma + 1 wraps to 0
  }
  return keys;
}

Result<InstallerSettings> SettingsOf(const std::vector<Entry>& entries) {
  InstallerSettings settings;
  std::optional<std::string> host, user, password;
  for (const Entry& entry : entries) {
    const std::u16string name = EntryName(entry.section, entry.key);
    if (HasControlCharacters(entry))
      return Refuse(name + " enthält ein unzulässiges Steuerzeichen."_w);
    if (entry.section == "Server") {
      if (entry.key == "FtpHost") host = entry.value;
      if (entry.key == "FtpUser") user = entry.value;
      if (entry.key == "FtpPassword") password = entry.value;
      if (entry.key == "FtpPort") {
        const std::optional<std::uint16_t> port = PortNumber(entry.value);
        if (!port) return Refuse(name + " ist keine Portnummer von 1 bis 65535."_w);
        settings.server.port = *port;
      }
      if (entry.key == "FtpMirrors") {
        if (Status checked = CheckHostList(entry.value, 21); !checked) {
          return Unusable(name, checked.error());
        }
        settings.server.mirrors = entry.value;
      }
    } else if (entry.section == "Product" && entry.key == "Name") {
      settings.product = entry.value;
    } else if (entry.section == "Product" && entry.key == "Publisher") {
      settings.publisher = entry.value;
    } else if (entry.section == "Proxy") {
      if (entry.key == "User") settings.proxy.user = entry.value;
      if (entry.key == "Password") settings.proxy.password = entry.value;
      if (entry.key == "Address") {
        const Result<HostPort> address = ParseProxyAddress(entry.value);
        if (!address) return Unusable(name, address.error());
        settings.proxy.address = entry.value;
      }
    } else if (entry.section == "Trust" && entry.key == "PublicKey") {
      Result<TrustedKeys> parsed = ParsePublicKeys(entry.value, name);
      if (!parsed) return parsed.error();
      settings.vendorKeys = std::move(*parsed);
    }
  }
  if (!host || host->empty()) return Refuse("[Server] FtpHost fehlt."_w);
  if (!user || user->empty()) user = std::string(kDefaultFtpUser);
  if (!password) return Refuse("[Server] FtpPassword fehlt."_w);
  if (settings.vendorKeys.empty()) return Refuse("[Trust] PublicKey fehlt."_w);
  if (settings.product.empty()) return Refuse("[Product] Name fehlt."_w);
  settings.server.host = std::move(*host);
  settings.server.user = std::move(*user);
  settings.server.password = std::move(*password);
  return settings;
}

}  // namespace

Result<InstallerSettings> ParseSettings(std::string_view text) {
  const Result<std::vector<Entry>> entries = ReadEntries(text);
  if (!entries) return entries.error();
  return SettingsOf(*entries);
}

Result<InstallerSettings> LoadSettings(FileSystem& files, const Path& besideProgram,
                                       std::optional<std::string_view> builtIn) {
  if (!builtIn) return InstallerError("Das Programm enthält keine Installationseinstellungen."_w);
  Result<std::vector<Entry>> entries = ReadEntries(*builtIn);
  if (!entries) return entries.error();
  std::string text;
  switch (files.ReadAll(besideProgram, text)) {
    case ReadResult::Ok: {
      Result<std::vector<Entry>> beside = ReadEntries(text);
      if (!beside) return beside.error();
      for (Entry& entry : *beside) {
        if (entry.section == "Server" || entry.section == "Proxy") {
          entries->push_back(std::move(entry));
        }
      }
      break;
    }
    case ReadResult::Unreadable:
      return InstallerError("Die Einstellungsdatei "_w + besideProgram +
                            " kann nicht gelesen werden."_w);
    case ReadResult::Missing:
      break;
  }
  return SettingsOf(*entries);
}

}  // namespace vi
