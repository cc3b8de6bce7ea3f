#pragma once
// The installer's settings: where the product files are fetched from and the digests that
// prove them genuine. They never live in the code; they come from an INI text in UTF-8:
//
//   [Server]
//   FtpHost=ftp.example.com
//   FtpPort=21                (optional, 21 when missing)
//   FtpUser=files
//   FtpPassword=...
//   [Sha256]
//   Veltrano.exe=<64 hex digits>
//   libeay32.dll=<64 hex digits>
//   ssleay32.dll=<64 hex digits>
//
// Further [Sha256] entries may give digests of other downloaded files.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/fs/file_system.h"

namespace vi {

struct ServerSettings {
  std::string host;
  std::uint16_t port = 21;
  std::string user;
  std::string password;  // never shown, logged or put into a message
};

struct InstallerSettings {
  ServerSettings server;
  // File name -> lower-case hex SHA-256 of its content.
  std::map<std::string, std::string, std::less<>> sha256;
};

// The FTP user when the settings name none.
inline constexpr std::string_view kDefaultFtpUser = "files";

// The files the product is started with only when their digests are given and match.
inline constexpr std::string_view kAuthenticatedFiles[] = {"Veltrano.exe", "libeay32.dll",
                                                           "ssleay32.dll"};

// The settings of an INI text (a UTF-8 byte-order mark is allowed). Throws InstallerError
// naming the first entry that is missing or unusable; the message never holds a value.
InstallerSettings ParseSettings(std::string_view text);

// The settings file beside the program when there is one, otherwise the settings built into
// it. Throws InstallerError when neither exists or the one taken is unusable.
InstallerSettings LoadSettings(FileSystem& files, const Path& besideProgram,
                               std::optional<std::string_view> builtIn);

}  // namespace vi
