#pragma once
// The tinyproxy that CTest runs for the proxy tests (tests/fixtures/tinyproxy_server.py): its
// port, the credentials it was started with and its log, or why it is not running here.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace vi {

struct TinyproxyTestServer {
  std::uint16_t port = 0;
  std::string user;
  std::string password;
  std::filesystem::path log;
  std::string skipReason;  // set when the tests that need it are to be skipped

  // The log's lines so far.
  std::string LogText() const {
    std::ifstream file(log);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  // The tunnels asked for so far whose target starts with `target` ("host:port " for one port).
  std::size_t Tunnels(const std::string& target) const {
    const std::string log = LogText();
    const std::string request = "CONNECT " + target;
    std::size_t count = 0;
    for (std::size_t at = log.find(request); at != std::string::npos;
         at = log.find(request, at + 1)) {
      ++count;
    }
    return count;
  }
};

inline TinyproxyTestServer FindTinyproxy() {
  const std::filesystem::path dir = VI_TINYPROXY_DIR;
  TinyproxyTestServer proxy;
  proxy.log = dir / "tinyproxy.log";
  std::ifstream skip(dir / "skip");
  if (std::getline(skip, proxy.skipReason) && !proxy.skipReason.empty()) return proxy;
  unsigned port = 0;
  std::ifstream credentials(dir / "credentials");
  if (!(std::ifstream(dir / "port") >> port) || port == 0 || port > 65535 ||
      !std::getline(credentials, proxy.user) || !std::getline(credentials, proxy.password)) {
    proxy.skipReason = "tinyproxy is not running; CTest starts it (fixture tinyproxy)";
    return proxy;
  }
  proxy.port = static_cast<std::uint16_t>(port);
  return proxy;
}

}  // namespace vi
