#include "core/install/settings.h"

#include <gtest/gtest.h>

#include "core/error.h"
#include "core/text/convert.h"
#include "platform/local_file_system.h"
#include "unit/support/results.h"
#include "unit/support/scratch_folder.h"
#include "unit/support/trust_forms.h"

namespace vi {
namespace {

std::array<std::uint8_t, 64> Coordinates(std::uint8_t first) {
  std::array<std::uint8_t, 64> xy{};
  for (std::size_t i = 0; i < xy.size(); ++i) xy[i] = static_cast<std::uint8_t>(first + i);
  return xy;
}
const std::string kKeyA = EncodeBase64(P256KeyDer(Coordinates(1)));
const std::string kKeyB = EncodeBase64(P256KeyDer(Coordinates(101)));
const std::string kTrust = "[Trust]\nPublicKey=" + kKeyA + "\n[Product]\nName=Veltrano\n";
const std::string kPassword = "s3cr3t-Passw0rd";

std::string Complete(const std::string& server) { return "[Server]\n" + server + kTrust; }
const std::string kServer =
    "FtpHost=ftp.example.com\nFtpUser=files\nFtpPassword=" + kPassword + "\n";

// The message of the error the text is refused with; empty when it is taken.
std::u16string Refusal(const std::string& text) {
  const Result<InstallerSettings> settings = ParseSettings(text);
  return settings ? u"" : settings.error().message();
}

TEST(Settings, ReadsACompleteTextWithByteOrderMarkAndWindowsLineEnds) {
  const std::string text =
      "\xEF\xBB\xBF; installer settings\r\n[Server]\r\nFtpHost = ftp.example.com \r\n"
      "FtpPort=2121\r\nFtpUser=files\r\nFtpPassword=" +
      kPassword + "\r\n\r\n[Product]\r\nName = Veltrano \r\n[Trust]\r\nPublicKey = " + kKeyB +
      "\r\n";
  const InstallerSettings settings = ValueOf(ParseSettings(text));
  EXPECT_EQ(settings.server.host, "ftp.example.com");
  EXPECT_EQ(settings.server.port, 2121);
  EXPECT_EQ(settings.server.user, "files");
  EXPECT_EQ(settings.server.password, kPassword);
  EXPECT_EQ(settings.product, "Veltrano");
  ASSERT_EQ(settings.vendorKeys.size(), 1u);
  EXPECT_EQ(settings.vendorKeys[0].xy, Coordinates(101));
}

TEST(Settings, SeveralKeysAreSeparatedByCommas) {
  const std::string server = "[Server]\n" + kServer + "[Product]\nName=Veltrano\n[Trust]\n";
  const InstallerSettings settings =
      ValueOf(ParseSettings(server + "PublicKey=" + kKeyA + " , " + kKeyB + "," + kKeyA + "\n"));
  ASSERT_EQ(settings.vendorKeys.size(), 3u);
  EXPECT_EQ(settings.vendorKeys[0].xy, Coordinates(1));
  EXPECT_EQ(settings.vendorKeys[1].xy, Coordinates(101));
  EXPECT_EQ(settings.vendorKeys[2].xy, Coordinates(1));
  const std::u16string form =
      u"Installationseinstellungen: [Trust] PublicKey: Der öffentliche Schlüssel hat keine gültige "
      u"Form.";
  for (const std::string& keys : {kKeyA + ",", "," + kKeyA, kKeyA + ",," + kKeyB}) {
    EXPECT_EQ(Refusal(server + "PublicKey=" + keys + "\n"), form) << keys;
  }
  EXPECT_EQ(Refusal(server + "PublicKey=" + kKeyA + "," + kKeyB.substr(1) + "\n"),
            u"Installationseinstellungen: [Trust] PublicKey ist kein Base64-Text.");
}

TEST(Settings, PortDefaultsTo21AndAnEmptyPasswordIsAPassword) {
  const InstallerSettings settings =
      ValueOf(ParseSettings(Complete("FtpHost=h\nFtpUser=anonymous\nFtpPassword=\n")));
  EXPECT_EQ(settings.server.port, 21);
  EXPECT_EQ(settings.server.password, "");
}

TEST(Settings, AMissingOrEmptyUserIsTheDefaultUser) {
  for (const std::string server :
       {"FtpHost=h\nFtpPassword=x\n", "FtpHost=h\nFtpUser=\nFtpPassword=x\n"}) {
    EXPECT_EQ(ValueOf(ParseSettings(Complete(server))).server.user, "files") << server;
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
      {"[Server]\n" + kServer, p + u"[Trust] PublicKey fehlt."},
      {"[Server]\n" + kServer + "[Trust]\nPublicKey=" + kKeyA.substr(1) + "\n",
       p + u"[Trust] PublicKey ist kein Base64-Text."},
      {"[Server]\n" + kServer + "[Trust]\nPublicKey=" + EncodeBase64("\x30\x03\x02\x01\x01") + "\n",
       p + u"[Trust] PublicKey: Der öffentliche Schlüssel hat keine gültige Form."},
      {"[Other]\n" + kServer + kTrust, p + u"[Server] FtpHost fehlt."},
      {"[Server]\n" + kServer + "[Trust]\nPublicKey=" + kKeyA + "\n", p + u"[Product] Name fehlt."},
      {Complete(kServer) + "[Product]\nName=\n", p + u"[Product] Name fehlt."},
      {Complete(kServer + "FtpPort=0\n"),
       p + u"[Server] FtpPort ist keine Portnummer von 1 bis 65535."},
      {Complete(kServer + "FtpPort=65536\n"),
       p + u"[Server] FtpPort ist keine Portnummer von 1 bis 65535."},
      {Complete(kServer + "FtpPort=21a\n"),
       p + u"[Server] FtpPort ist keine Portnummer von 1 bis 65535."},
      {Complete(kServer + "FtpPort=\n"),
       p + u"[Server] FtpPort ist keine Portnummer von 1 bis 65535."},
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

TEST(Settings, TheFileBesideTheProgramChangesTheServerEntriesAndNothingElse) {
  auto files = CreateLocalFileSystem();
  ScratchFolder folder;
  const Path beside = folder.path(u"VeltranoInst.ini");
  const std::string builtIn = Complete("FtpHost=built.in\nFtpUser=u\nFtpPassword=p\n");

  EXPECT_EQ(ValueOf(LoadSettings(*files, beside, builtIn)).server.host, "built.in");
  folder.Write("VeltranoInst.ini", "[Server]\nFtpHost=beside\nFtpPort=2121\n");
  InstallerSettings settings = ValueOf(LoadSettings(*files, beside, builtIn));
  EXPECT_EQ(settings.server.host, "beside");
  EXPECT_EQ(settings.server.port, 2121);
  EXPECT_EQ(settings.server.user, "u");
  // Whoever can put a file beside the program must not choose whose signature counts, nor for
  // which product.
  folder.Write("VeltranoInst.ini",
               "[Trust]\nPublicKey=" + kKeyB + "\n[Product]\nName=Other\n[Server]\nFtpUser=v\n");
  settings = ValueOf(LoadSettings(*files, beside, builtIn));
  ASSERT_EQ(settings.vendorKeys.size(), 1u);
  EXPECT_EQ(settings.vendorKeys[0].xy, Coordinates(1));
  EXPECT_EQ(settings.product, "Veltrano");
  EXPECT_EQ(settings.server.user, "v");
  // Its entries are checked like built-in ones.
  folder.Write("VeltranoInst.ini", "[Server]\nFtpPort=0\n");
  EXPECT_EQ(FailureOf(LoadSettings(*files, beside, builtIn)),
            u"Installationseinstellungen: [Server] FtpPort ist keine Portnummer von 1 bis 65535.");
}

TEST(Settings, WithoutBuiltInSettingsTheFileBesideTheProgramIsNotEnough) {
  auto files = CreateLocalFileSystem();
  ScratchFolder folder;
  const Path beside = folder.path(u"VeltranoInst.ini");
  folder.Write("VeltranoInst.ini", Complete(kServer));
  EXPECT_EQ(FailureOf(LoadSettings(*files, beside, std::nullopt)),
            u"Das Programm enthält keine Installationseinstellungen.");
}

}  // namespace
}  // namespace vi
