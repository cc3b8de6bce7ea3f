#pragma once
// The installer's settings: where the product files are fetched from and the vendor's key that
// signs their list. They never live in the code; they come from an INI text in UTF-8:
//
//   [Server]
//   FtpHost=ftp.example.com
//   FtpPort=21                (optional, 21 when missing)
//   FtpUser=files
//   FtpPassword=...
//   [Product]
//   Name=Veltrano             (the product its release lists must name)
//   Publisher=...             (optional: the maker, in the list of installed programs)
//   [Trust]
//   PublicKey=<base64 of the DER SubjectPublicKeyInfo of a P-256 key>[,<another>...]

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/fs/file_system.h"
#include "core/trust/release_list.h"

namespace vi {

struct ServerSettings {
  std::string host;
  std::uint16_t port = 21;
  std::string user;
  std::string password;  // never shown, logged or put into a message
};

struct InstallerSettings {
  ServerSettings server;
  // The product name that the release's file list must carry.
  std::string product;
  // Who makes it, as the list of installed programs shows it; empty when not set.
  std::string publisher;
  // The keys of which one must have signed the release's file list.
  TrustedKeys vendorKeys;
};

// The FTP user when the settings name none.
inline constexpr std::string_view kDefaultFtpUser = "files";

// The settings of an INI text (a UTF-8 byte-order mark is allowed). Fails naming the first entry
// that is missing or unusable; the message never holds a value.
Result<InstallerSettings> ParseSettings(std::string_view text);

// The settings built into the program, with the [Server] entries of the settings file beside
// it when there is one; every other entry of that file is ignored, so whoever can put a file
// beside the program cannot change whose signature is trusted, nor the product. Fails when there
// are no built-in settings or the result is unusable.
Result<InstallerSettings> LoadSettings(FileSystem& files, const Path& besideProgram,
                                       std::optional<std::string_view> builtIn);

}  // namespace vi
