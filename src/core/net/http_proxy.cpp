#include "core/net/http_proxy.h"

#include "core/net/network_error.h"
#include "core/text/convert.h"
#include "core/trust/base64.h"

namespace vi {
namespace {

// A proxy's answer to CONNECT has a short head; more is no proxy speaking.
constexpr std::size_t kMaxAnswerHead = 8192;
constexpr std::uint16_t kDefaultProxyPort = 80;

// A connection through the proxy, named by the host it leads to.
class Tunnel : public TcpConnection {
 public:
  Tunnel(std::unique_ptr<TcpConnection> link, std::string_view host)
      : link_(std::move(link)), host_(host) {}
  Status SendAll(std::string_view bytes, milliseconds idle) override {
    return link_->SendAll(bytes, idle);
  }
  Result<std::size_t> Receive(char* buffer, std::size_t capacity, milliseconds idle) override {
    return link_->Receive(buffer, capacity, idle);
  }
  std::string PeerAddress() const override { return host_; }

 private:
  std::unique_ptr<TcpConnection> link_;
  std::string host_;
};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool Matches(std::string_view pattern, std::string_view text) {
  if (pattern.empty()) return text.empty();
  if (pattern.front() == '*') {
    for (std::size_t skip = 0; skip <= text.size(); ++skip) {
      if (Matches(pattern.substr(1), text.substr(skip))) return true;
    }
    return false;
  }
  return !text.empty() && Lower(pattern.front()) == Lower(text.front()) &&
         Matches(pattern.substr(1), text.substr(1));
}

}  // namespace

ProxyNetwork::ProxyNetwork(Network& direct, ProxySettings proxy, const ProxyLogin* login)
    : direct_(direct), proxy_(std::move(proxy)), login_(login) {}

Result<std::unique_ptr<TcpConnection>> ProxyNetwork::Connect(std::string_view host,
                                                             std::uint16_t port,
                                                             milliseconds timeout,
                                                             const CancelToken* cancel) {
  const Result<HostPort> proxy = ParseProxyAddress(proxy_.address);
  if (!proxy) return proxy.error();
  if (proxy->host.empty() || BypassesProxy(proxy_.bypass, host)) {
    return direct_.Connect(host, port, timeout, cancel);
  }
  const std::string target = Utf16ToUtf8(Joined(host, port));
  for (;;) {
    Result<std::unique_ptr<TcpConnection>> link =
        direct_.Connect(proxy->host, proxy->port, timeout, cancel);
    if (!link) return link;
    std::u16string answer = u"Proxy: ";
    const Result<int> status = Handshake(**link, target, timeout, answer);
    if (!status) return status.error();
    if (*status / 100 == 2) return std::make_unique<Tunnel>(std::move(*link), host);
    // Any answer but a want of credentials may pass, or another server may be reachable. Some
    // proxies refuse wrong credentials with 401.
    if (*status != 407 && *status != 401) {
      return InstallerError(std::move(answer), NetFailure::Refused);
    }
    const bool given = !proxy_.user.empty() && !authenticate_;
    authenticate_ = true;
    if (given) continue;
    if (login_ == nullptr) return InstallerError(std::move(answer));
    if (!(*login_)(answer, proxy_.user, proxy_.password)) return NetworkError::Cancelled();
  }
}

// Asks for the tunnel and reads the head of the answer byte by byte, so that nothing of what
// the server sends through the tunnel is taken. The status code, 0 for an answer that is not
// HTTP; its status line goes after `answer`.
Result<int> ProxyNetwork::Handshake(TcpConnection& link, const std::string& target,
                                    milliseconds timeout, std::u16string& answer) {
  std::string request = "CONNECT ";
  request += target;
  request += " HTTP/1.1\r\nHost: ";
  request += target;
  if (authenticate_) {
    request += "\r\nProxy-Authorization: Basic ";
    std::string credentials = proxy_.user;
    credentials += ':';
    credentials += proxy_.password;
    request += EncodeBase64(credentials);
  }
  request += "\r\n\r\n";
  if (Status sent = link.SendAll(request, timeout); !sent) return std::move(sent).error();
  std::string head;
  bool complete = false;
  while (!complete && head.size() < kMaxAnswerHead) {
    char c = 0;
    const Result<std::size_t> got = link.Receive(&c, 1, timeout);
    if (!got) return got.error();
    if (*got == 0) break;
    head += c;
    complete = head.ends_with("\r\n\r\n");
  }
  // "HTTP/1.1 200 Connection established"
  const std::string_view line = std::string_view(head).substr(0, head.find('\r'));
  answer += Utf8ToUtf16(line);
  if (!complete || !head.starts_with("HTTP/") || line.size() < 12 || line[8] != ' ') {
    return 0;
  }
  return PortNumber(line.substr(9, 3)).value_or(0);
}

bool BypassesProxy(std::string_view overrides, std::string_view host) {
  return AnyEntry(overrides, [&](std::string_view pattern) {
    if (pattern == "<local>") return host.find('.') == std::string_view::npos;
    return Matches(pattern, host);
  });
}

std::string_view FtpProxyOf(std::string_view proxyServer) {
  if (proxyServer.find('=') == std::string_view::npos) return proxyServer;
  std::string_view chosen;
  for (const std::string_view scheme : {"ftp=", "http=", "https="}) {
    if (AnyEntry(proxyServer, [&](std::string_view entry) {
          if (!entry.starts_with(scheme)) return false;
          chosen = entry.substr(scheme.size());
          return true;
        })) {
      return chosen;
    }
  }
  return {};
}

Result<HostPort> ParseProxyAddress(std::string_view text) {
  if (text.empty() || Matches("direct", text)) return HostPort{};
  return ParseHostPort(text, kDefaultProxyPort);
}

}  // namespace vi
