#include "core/install/settings.h"

#include <gtest/gtest.h>

#include "core/error.h"
#include "core/text/convert.h"
#include "platform/local_file_system.h"
#include "unit/support/scratch_folder.h"

namespace vi {
namespace {

const std::string kDigestA(64, 'a');
const std::string kDigestB = std::string(32, 'B') + std::string(32, '7');
const std::string kDigests = "[Sha256]\nVeltrano.exe=" + kDigestA + "\nlibeay32.dll=" + kDigestA +
                             "\nssleay32.dll=" + kDigestA + "\n";
const std::string kPassword = "s3cr3t-Passw0rd";

std::string Complete(const std::string& server) { return "[Server]\n" + server + kDigests; }
const std::string kServer =
    "FtpHost=ftp.example.com\nFtpUser=files\nFtpPassword=" + kPassword + "\n";

// The message of the error the text is refused with; empty when it is taken.
std::u16string Refusal(const std::string& text) {
  try {
    ParseSettings(text);
    return u"";
  } catch (const InstallerError& error) {
    return error.message();
  }
}

TEST(Settings, ReadsACompleteTextWithByteOrderMarkAndWindowsLineEnds) {
  const std::string text =
      "\xEF\xBB\xBF; installer settings\r\n[Server]\r\nFtpHost = ftp.example.com \r\n"
      "FtpPort=2121\r\nFtpUser=files\r\nFtpPassword=" +
      kPassword + "\r\n\r\n[Sha256]\r\nVeltrano.exe=" + kDigestB + "\r\nlibeay32.dll=" + kDigestA +
      "\r\nssleay32.dll=" + kDigestA + "\r\nStampSet.exe=" + kDigestA + "\r\n";
  const InstallerSettings settings = ParseSettings(text);
  EXPECT_EQ(settings.server.host, "ftp.example.com");
  EXPECT_EQ(settings.server.port, 2121);
  EXPECT_EQ(settings.server.user, "files");
  EXPECT_EQ(settings.server.password, kPassword);
  EXPECT_EQ(settings.sha256.at("Veltrano.exe"), std::string(32, 'b') + std::string(32, '7'));
  EXPECT_EQ(settings.sha256.at("StampSet.exe"), kDigestA);
  EXPECT_EQ(settings.sha256.size(), 4u);
}

TEST(Settings, PortDefaultsTo21AndAnEmptyPasswordIsAPassword) {
  const InstallerSettings settings =
      ParseSettings(Complete("FtpHost=h\nFtpUser=anonymous\nFtpPassword=\n"));
  EXPECT_EQ(settings.server.port, 21);
  EXPECT_EQ(settings.server.password, "");
}

TEST(Settings, AMissingOrEmptyUserIsTheDefaultUser) {
  for (const std::string server :
       {"FtpHost=h\nFtpPassword=x\n", "FtpHost=h\nFtpUser=\nFtpPassword=x\n"}) {
    EXPECT_EQ(ParseSettings(Complete(server)).server.user, "files") << server;
  }
}

TEST(Settings, RefusesWhatIsMissingOrUnusableAndNamesIt) {
  struct Case {
    std::string text;
    std::u16string message;
  };
  const std::u16string p = u"Installationseinstellungen: ";
  const Case cases[] = {
      {"", p + u"[Server] FtpHost fehlt."},
      {Complete("FtpHost=\nFtpUser=files\nFtpPassword=x\n"), p + u"[Server] FtpHost fehlt."},
      {Complete("FtpHost=h\nFtpUser=files\n"), p + u"[Server] FtpPassword fehlt."},
      {"[Server]\n" + kServer, p + u"[Sha256] Veltrano.exe fehlt."},
      {"[Server]\n" + kServer + "[Sha256]\nVeltrano.exe=" + kDigestA +
           "\nlibeay32.dll=" + kDigestA + "\n",
       p + u"[Sha256] ssleay32.dll fehlt."},
      {"[Other]\n" + kServer + kDigests, p + u"[Server] FtpHost fehlt."},
      {Complete(kServer + "FtpPort=0\n"),
       p + u"[Server] FtpPort ist keine Portnummer von 1 bis 65535."},
      {Complete(kServer + "FtpPort=65536\n"),
       p + u"[Server] FtpPort ist keine Portnummer von 1 bis 65535."},
      {Complete(kServer + "FtpPort=21a\n"),
       p + u"[Server] FtpPort ist keine Portnummer von 1 bis 65535."},
      {Complete(kServer + "FtpPort=\n"),
       p + u"[Server] FtpPort ist keine Portnummer von 1 bis 65535."},
      {Complete(kServer) + "Veltrano.exe=" + kDigestA.substr(1) + "\n",
       p + u"[Sha256] Veltrano.exe ist keine SHA-256-Prüfsumme aus 64 Hexadezimalziffern."},
      {Complete(kServer) + "Veltrano.exe=" + kDigestA.substr(1) + "g\n",
       p + u"[Sha256] Veltrano.exe ist keine SHA-256-Prüfsumme aus 64 Hexadezimalziffern."},
      {Complete(kServer) + "Veltrano.exe=" + kDigestA + "!\n",
       p + u"[Sha256] Veltrano.exe ist keine SHA-256-Prüfsumme aus 64 Hexadezimalziffern."},
      {Complete(kServer) + "Veltrano.exe=" + kDigestA + "0\n",
       p + u"[Sha256] Veltrano.exe ist keine SHA-256-Prüfsumme aus 64 Hexadezimalziffern."},
      {Complete(kServer + "no equals sign\n"), p + u"Zeile 5 ist kein Eintrag der Form Name=Wert."},
      {Complete(kServer + "=value\n"), p + u"Zeile 5 ist kein Eintrag der Form Name=Wert."},
  };
  for (const Case& c : cases) EXPECT_EQ(Refusal(c.text), c.message) << c.text;
}

TEST(Settings, RefusesLineBreaksAndNulInValuesWithoutShowingThem) {
  const std::u16string refused =
      u"Installationseinstellungen: [Server] FtpPassword enthält ein unzulässiges Steuerzeichen.";
  EXPECT_EQ(Refusal(Complete("FtpHost=h\nFtpUser=u\nFtpPassword=" + kPassword + "\rQUIT\n")),
            refused);
  EXPECT_EQ(Refusal(Complete("FtpHost=h\nFtpUser=u\nFtpPassword=" + kPassword +
                             std::string("\0x", 2) + "\n")),
            refused);
  EXPECT_EQ(
      Refusal(Complete("FtpHost=h\nFtpUser=u\rUSER root\nFtpPassword=x\n")),
      u"Installationseinstellungen: [Server] FtpUser enthält ein unzulässiges Steuerzeichen.");
  // A line feed ends the value; what follows is no entry.
  EXPECT_EQ(Refusal(Complete("FtpHost=h\nFtpUser=u\nFtpPassword=" + kPassword + "\nPASS x\n")),
            u"Installationseinstellungen: Zeile 5 ist kein Eintrag der Form Name=Wert.");
  // Unusable values never show up in the message.
  const std::u16string message = Refusal(Complete("FtpHost=h\nFtpUser=u\nFtpPassword=" + kPassword +
                                                  "\r\nFtpPort=" + kPassword + "\n"));
  EXPECT_EQ(message.find(Utf8ToUtf16(kPassword)), std::u16string::npos);
}

TEST(Settings, TheFileBesideTheProgramOverridesTheBuiltInOnes) {
  auto files = CreateLocalFileSystem();
  ScratchFolder folder;
  const Path beside = folder.path(u"VeltranoInst.ini");
  const std::string builtIn = Complete("FtpHost=built.in\nFtpUser=u\nFtpPassword=p\n");

  EXPECT_EQ(LoadSettings(*files, beside, builtIn).server.host, "built.in");
  folder.Write("VeltranoInst.ini", Complete("FtpHost=beside\nFtpUser=u\nFtpPassword=p\n"));
  EXPECT_EQ(LoadSettings(*files, beside, builtIn).server.host, "beside");
  EXPECT_EQ(LoadSettings(*files, beside, std::nullopt).server.host, "beside");
  // The file replaces the built-in settings as a whole, it does not patch them.
  folder.Write("VeltranoInst.ini", "[Server]\nFtpHost=beside\n");
  EXPECT_THROW(LoadSettings(*files, beside, builtIn), InstallerError);
}

TEST(Settings, NoSettingsAtAllIsAClearError) {
  auto files = CreateLocalFileSystem();
  ScratchFolder folder;
  const Path beside = folder.path(u"VeltranoInst.ini");
  try {
    LoadSettings(*files, beside, std::nullopt);
    FAIL() << "settings from nowhere";
  } catch (const InstallerError& error) {
    EXPECT_EQ(error.message(),
              u"Es sind keine Installationseinstellungen vorhanden (" + beside + u" fehlt).");
  }
}

}  // namespace
}  // namespace vi
