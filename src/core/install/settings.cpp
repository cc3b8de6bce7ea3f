#include "core/install/settings.h"

#include <vector>

#include "core/error.h"
#include "core/text/convert.h"

namespace vi {
namespace {

constexpr std::u16string_view kPrefix = u"Installationseinstellungen: ";

[[noreturn]] void Refuse(std::u16string_view what) {
  throw InstallerError(std::u16string(kPrefix) + std::u16string(what));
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
std::vector<Entry> ReadEntries(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<Entry> entries;
  std::string section;
  int lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++lineNumber;
    if (line.ends_with('\r')) line.remove_suffix(1);
    line = Trim(line);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = std::string(Trim(line.substr(1, line.size() - 2)));
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || Trim(line.substr(0, equals)).empty()) {
      Refuse(u"Zeile " + Decimal(lineNumber) + u" ist kein Eintrag der Form Name=Wert.");
    }
    entries.push_back({section, std::string(Trim(line.substr(0, equals))),
                       std::string(Trim(line.substr(equals + 1)))});
  }
  return entries;
}

void RefuseControlCharacters(const Entry& entry) {
  if (entry.value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
    Refuse(EntryName(entry.section, entry.key) + u" enthält ein unzulässiges Steuerzeichen.");
  }
}

std::uint16_t ParsePort(const Entry& entry) {
  unsigned long port = 0;
  bool valid = !entry.value.empty() && entry.value.size() <= 5;
  for (char c : entry.value) {
    valid = valid && c >= '0' && c <= '9';
    port = port * 10 + static_cast<unsigned long>(c - '0');
  }
  if (!valid || port == 0 || port > 65535) {
    Refuse(EntryName(entry.section, entry.key) + u" ist keine Portnummer von 1 bis 65535.");
  }
  return static_cast<std::uint16_t>(port);
}

std::string ParseDigest(const Entry& entry) {
  std::string digest;
  for (char c : entry.value) {
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) break;
    digest.push_back(c);
  }
  if (digest.size() != 64 || entry.value.size() != 64) {
    Refuse(EntryName(entry.section, entry.key) +
           u" ist keine SHA-256-Prüfsumme aus 64 Hexadezimalziffern.");
  }
  return digest;
}

}  // namespace

InstallerSettings ParseSettings(std::string_view text) {
  InstallerSettings settings;
  std::optional<std::string> host, user, password;
  for (const Entry& entry : ReadEntries(text)) {
    RefuseControlCharacters(entry);
    if (entry.section == "Server") {
      if (entry.key == "FtpHost") host = entry.value;
      if (entry.key == "FtpUser") user = entry.value;
      if (entry.key == "FtpPassword") password = entry.value;
      if (entry.key == "FtpPort") settings.server.port = ParsePort(entry);
    } else if (entry.section == "Sha256") {
      settings.sha256[entry.key] = ParseDigest(entry);
    }
  }
  if (!host || host->empty()) Refuse(u"[Server] FtpHost fehlt.");
  if (!user || user->empty()) user = std::string(kDefaultFtpUser);
  if (!password) Refuse(u"[Server] FtpPassword fehlt.");
  for (std::string_view file : kAuthenticatedFiles) {
    if (!settings.sha256.contains(file)) Refuse(EntryName("Sha256", file) + u" fehlt.");
  }
  settings.server.host = std::move(*host);
  settings.server.user = std::move(*user);
  settings.server.password = std::move(*password);
  return settings;
}

InstallerSettings LoadSettings(FileSystem& files, const Path& besideProgram,
                               std::optional<std::string_view> builtIn) {
  std::string text;
  switch (files.ReadAll(besideProgram, text)) {
    case ReadResult::Ok:
      return ParseSettings(text);
    case ReadResult::Unreadable:
      throw InstallerError(u"Die Einstellungsdatei " + besideProgram +
                           u" kann nicht gelesen werden.");
    case ReadResult::Missing:
      break;
  }
  if (!builtIn) {
    throw InstallerError(u"Es sind keine Installationseinstellungen vorhanden (" + besideProgram +
                         u" fehlt).");
  }
  return ParseSettings(*builtIn);
}

}  // namespace vi
