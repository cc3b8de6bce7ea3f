// The forms a proxy and the mirror servers are given in, and a proxy's answer to CONNECT: an
// address that is read writes out to one that reads the same; a list is taken whole or refused
// with the entry that is not an address; the FTP proxy of a ProxyServer value is a part of it;
// a host names itself as an override; and any answer a proxy sends gives a tunnel only after a
// whole head with a 2xx status, leaving what follows it untouched.

#include <string>

#include "core/net/http_proxy.h"
#include "fuzz/fuzz_support.h"
#include "unit/support/scripted_proxy.h"

namespace vi {
namespace {

void CheckAddress(const std::string& text) {
  const Result<HostPort> address = ParseHostPort(text, 21);
  if (!address) return;
  Require(!address->host.empty() && address->port != 0, "an address has a host and a port");
  const std::string written = std::string(address->host) + ':' + std::to_string(address->port);
  const Result<HostPort> again = ParseHostPort(written, 80);
  Require(again && *again == *address, "an address written out reads the same");
}

void CheckList(const std::string& list) {
  std::size_t entries = 0;
  AnyEntry(list, [&](std::string_view) {
    ++entries;
    return false;
  });
  std::size_t addresses = 0;
  while (EntryAt(list, addresses, 21)) ++addresses;
  const bool whole = addresses == entries;
  Require(static_cast<bool>(CheckHostList(list, 21)) == whole,
          "a list is taken when each of its entries is an address");
}

void CheckProxyServer(const std::string& value) {
  const std::string_view chosen = FtpProxyOf(value);
  Require(chosen.empty() || value.find(chosen) != std::string::npos,
          "the FTP proxy is a part of the ProxyServer value");
  Require(value.find('=') == std::string::npos ? chosen == value
                                               : chosen.find(';') == std::string_view::npos,
          "a plain value is its own proxy; a per-protocol one gives one entry");
}

void CheckOverride(const std::string& host) {
  if (host.empty() || host.find_first_of(";* ") != std::string::npos) return;
  Require(BypassesProxy("a.invalid;" + host, host), "a host named as an override bypasses");
  Require(BypassesProxy("*", host), "* matches every host");
  Require(!BypassesProxy(host + "x", host), "a longer name is another host");
}

void CheckAnswer(const std::string& answer) {
  ScriptedProxy proxy({answer});
  ProxyNetwork network(proxy, {"proxy.invalid:3128", {}, {}, {}});
  const Result<std::unique_ptr<TcpConnection>> tunnel =
      network.Connect("ftp.invalid", 21, milliseconds(1000), nullptr);
  const std::size_t end = answer.find("\r\n\r\n");
  if (tunnel) {
    Require(end != std::string::npos, "a tunnel opens after a whole head");
    std::string passed;
    char buffer[64];
    for (;;) {
      const Result<std::size_t> got = (*tunnel)->Receive(buffer, sizeof buffer, milliseconds(1000));
      if (!got || *got == 0) break;
      passed.append(buffer, *got);
    }
    Require(passed == answer.substr(end + 4), "what follows the head passes through untouched");
    Require(answer.starts_with("HTTP/") && answer.size() > 11 && answer[9] == '2',
            "a tunnel opens on a 2xx status");
    Require((*tunnel)->PeerAddress() == "ftp.invalid", "a tunnel is named by its host");
  }
}

}  // namespace
}  // namespace vi

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vi;
  FuzzedDataProvider input(data, size);
  switch (input.ConsumeIntegralInRange(0, 4)) {
    case 0:
      CheckAddress(input.ConsumeRemainingBytesAsString());
      break;
    case 1:
      CheckList(input.ConsumeRemainingBytesAsString());
      break;
    case 2:
      CheckProxyServer(input.ConsumeRemainingBytesAsString());
      break;
    case 3:
      CheckOverride(input.ConsumeRemainingBytesAsString());
      break;
    default:
      CheckAnswer(input.ConsumeRemainingBytesAsString());
  }
  return 0;
}
