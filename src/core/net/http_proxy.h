#pragma once
// Connections through an HTTP proxy: each one, the FTP control connection and every passive
// data connection, is a tunnel that the proxy opens on CONNECT (RFC 9110, 9.3.6). Credentials
// go as Basic authentication once the proxy asks for them (407), and with every later tunnel.

#include <string>
#include <string_view>

#include "core/function_ref.h"
#include "core/net/host_port.h"
#include "core/net/tcp_connection.h"

namespace vi {

struct ProxySettings {
  std::string address;  // as ParseProxyAddress reads it; empty or DIRECT: connections go directly
  std::string user;
  std::string password;  // never shown, logged or written
  std::string bypass;    // the hosts reached directly, as BypassesProxy reads them
};

// Asked when the proxy wants credentials that it was not given or refused; `answer` is the
// proxy's status line. False when the user declines.
using ProxyLogin =
    FunctionRef<bool(std::u16string_view answer, std::string& user, std::string& password)>;

class ProxyNetwork : public Network {
 public:
  // `login`, when given, must outlive the network; without it a proxy that wants credentials
  // it lacks fails the connection with its answer. A proxy address that is no address fails
  // every connection.
  ProxyNetwork(Network& direct, ProxySettings proxy, const ProxyLogin* login = nullptr);

  // A tunnel's peer address is the host it leads to.
  Result<std::unique_ptr<TcpConnection>> Connect(std::string_view host, std::uint16_t port,
                                                 milliseconds timeout,
                                                 const CancelToken* cancel) override;

 private:
  Result<int> Handshake(TcpConnection& link, const std::string& target, milliseconds timeout,
                        std::u16string& answer);

  Network& direct_;
  ProxySettings proxy_;
  const ProxyLogin* login_;
  bool authenticate_ = false;  // the proxy asked for credentials once
};

// Whether `host` bypasses the proxy by a ProxyOverride list: patterns separated by ";", where
// "*" stands for any characters and "<local>" for every name without a dot; case is ignored.
bool BypassesProxy(std::string_view overrides, std::string_view host);

// The FTP proxy's address in a ProxyServer value: "host[:port]", or
// "ftp=host:port;http=host:port;..." where the http or then the https entry serves when there is
// no ftp one. Empty when there is none.
std::string_view FtpProxyOf(std::string_view proxyServer);

// A proxy as /PROXY= and [Proxy] Address= name it: host[:port], or "DIRECT" (any case) for
// none, which gives an empty host.
Result<HostPort> ParseProxyAddress(std::string_view text);

}  // namespace vi
