#pragma once
// The installer's settings: where the product files are fetched from and the vendor's key that
// signs their list. They never live in the code; they come from an INI text in UTF-8:
//
//   [Server]
//   FtpHost=ftp.example.com
//   FtpPort=21                (optional, 21 when missing)
//   FtpUser=files
//   FtpPassword=...
//   FtpMirrors=host[:port];... (optional: further servers with the same login, tried in order)
//   [Proxy]                   (optional: the HTTP proxy, unless the command line names one)
//   Address=host:port         (or DIRECT)
//   User=...
//   Password=...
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
#include "core/net/http_proxy.h"
#include "core/trust/crypto.h"
#include "core/trust/release_list.h"

namespace vi {

struct ServerSettings {
  std::string host;
  std::uint16_t port = 21;
  std::string user;
  std::string password;      // never shown, logged or put into a message
  std::string mirrors = {};  // FtpMirrors: "host[:port]" entries separated by ";"
};

struct InstallerSettings {
  ServerSettings server;
  ProxySettings proxy;  // no address when the settings name no proxy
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
// that is missing or unusable; the message holds no value but a server's or proxy's address.
Result<InstallerSettings> ParseSettings(std::string_view text);

// The settings built into the program, with the [Server] and [Proxy] entries of the file beside
// it when there is one; every other entry of that file is ignored, so whoever can put a file
// beside the program cannot change whose signature is trusted, nor the product. Fails when there
// are no built-in settings or the result is unusable.
Result<InstallerSettings> LoadSettings(FileSystem& files, const Path& besideProgram,
                                       std::optional<std::string_view> builtIn);

}  // namespace vi
