#pragma once
// The vsftpd that CTest runs for whole-installation tests (tests/fixtures/vsftpd_server.py): its
// port and served folder, or why it is not running here.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace vi {

struct VsftpdTestServer {
  std::uint16_t port = 0;
  std::filesystem::path root;  // served as "/" to the user "anonymous"
  std::string skipReason;      // set when the tests that need it are to be skipped
};

inline VsftpdTestServer FindVsftpd() {
  const std::filesystem::path dir = VI_VSFTPD_DIR;
  VsftpdTestServer server{0, dir / "root", {}};
  std::ifstream skip(dir / "skip");
  if (std::getline(skip, server.skipReason) && !server.skipReason.empty()) return server;
  unsigned port = 0;
  if (!(std::ifstream(dir / "port") >> port) || port == 0 || port > 65535) {
    server.skipReason = "vsftpd is not running; CTest starts it (fixture vsftpd)";
    return server;
  }
  server.port = static_cast<std::uint16_t>(port);
  return server;
}

}  // namespace vi
