// The forms a proxy and the mirror servers are given in, and a proxy's answer to CONNECT: an
// address that is read writes out to one that reads the same; a list is taken whole or refused
// with the entry that is not an address; the FTP proxy of a ProxyServer value is a part of it;
// a host names itself as an override; and any answer a proxy sends gives a tunnel only after a
// whole head with a 2xx status, leaving what follows it untouched.

#include <algorithm>
#include <string>

#include "core/net/http_proxy.h"
#include "core/net/network_error.h"
#include "fuzz/fuzz_support.h"

namespace vi {
namespace {

// A proxy that sends `answer` on the first connection, a byte or a few at a time.
class AnsweringProxy : public Network {
 public:
  AnsweringProxy(std::string answer, std::size_t chunk)
      : answer_(std::move(answer)), chunk_(chunk) {}
  Result<std::unique_ptr<TcpConnection>> Connect(std::string_view, std::uint16_t, milliseconds,
                                                 const CancelToken*) override {
    if (used_) return NetworkError::Refused();
    used_ = true;
    return std::unique_ptr<TcpConnection>(std::make_unique<Link>(*this));
  }
  std::size_t taken = 0;  // bytes of the answer that the proxy network read

 private:
  class Link : public TcpConnection {
   public:
    explicit Link(AnsweringProxy& proxy) : proxy_(proxy) {}
    Status SendAll(std::string_view, milliseconds) override { return {}; }
    Result<std::size_t> Receive(char* buffer, std::size_t capacity, milliseconds) override {
      const std::size_t count =
          std::min({capacity, proxy_.chunk_, proxy_.answer_.size() - proxy_.taken});
      proxy_.answer_.copy(buffer, count, proxy_.taken);
      proxy_.taken += count;
      return count;
    }
    std::string PeerAddress() const override { return "192.0.2.1"; }

   private:
    AnsweringProxy& proxy_;
  };
  std::string answer_;
  std::size_t chunk_;
  bool used_ = false;
};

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
}

void CheckAnswer(FuzzedDataProvider& input) {
  const std::size_t chunk = input.ConsumeIntegralInRange<std::size_t>(1, 16);
  const std::string answer = input.ConsumeRemainingBytesAsString();
  AnsweringProxy proxy(answer, chunk);
  ProxyNetwork network(proxy, {"proxy.invalid:3128", {}, {}, {}});
  const Result<std::unique_ptr<TcpConnection>> tunnel =
      network.Connect("ftp.invalid", 21, milliseconds(1000), nullptr);
  const std::size_t end = answer.find("\r\n\r\n");
  if (tunnel) {
    Require(end != std::string::npos && proxy.taken == end + 4,
            "a tunnel opens after a whole head, and nothing of what follows is taken");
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
      CheckAnswer(input);
  }
  return 0;
}
