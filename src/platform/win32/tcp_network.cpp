#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "core/net/network_error.h"
#include "core/text/convert.h"
#include "platform/deadline.h"
#include "platform/network.h"

namespace vi {
namespace {

// One use of Winsock: the network object and each of its connections hold one, so Winsock stays
// up while any of them lives (the system counts the starts).
class WinsockSession {
 public:
  WinsockSession() {
    WSADATA data;
    startError_ = WSAStartup(MAKEWORD(2, 2), &data);
  }
  ~WinsockSession() {
    if (startError_ == 0) WSACleanup();
  }
  // The system's error code when Winsock could not be started, otherwise 0.
  int startError() const { return startError_; }
  WinsockSession(const WinsockSession&) = delete;
  WinsockSession& operator=(const WinsockSession&) = delete;

 private:
  int startError_;
};

// Owns a Winsock socket.
class SocketHandle {
 public:
  explicit SocketHandle(SOCKET socket = INVALID_SOCKET) : socket_(socket) {}
  SocketHandle(SocketHandle&& other) noexcept
      : socket_(std::exchange(other.socket_, INVALID_SOCKET)) {}
  SocketHandle& operator=(SocketHandle&& other) noexcept {
    std::swap(socket_, other.socket_);
    return *this;
  }
  ~SocketHandle() {
    if (socket_ != INVALID_SOCKET) closesocket(socket_);
  }
  SOCKET get() const { return socket_; }
  explicit operator bool() const { return socket_ != INVALID_SOCKET; }

 private:
  SOCKET socket_;
};

enum class Readiness { Read, Write, Connected };

// Waits until the socket is ready (true) or `deadline` passes (false); wakes every poll
// interval to honour the cancel token. Winsock reports a failed connect in the exception set,
// so only a connect watches it: there, urgent data would wake every wait at once.
Result<bool> WaitFor(const SocketHandle& socket, Readiness readiness, const Deadline& deadline,
                     const CancelToken* cancel) {
  for (;;) {
    if (cancel != nullptr && cancel->Cancelled()) return NetworkError::Cancelled();
    const auto left = deadline.Left();
    if (left.count() <= 0) return false;
    const auto slice = std::min(left, kCancelPollInterval);
    timeval wait{0, static_cast<long>(slice.count() * 1000)};
    fd_set ready, failed;
    FD_ZERO(&ready);
    FD_ZERO(&failed);
    FD_SET(socket.get(), &ready);
    FD_SET(socket.get(), &failed);
    const bool connecting = readiness == Readiness::Connected;
    const int count = select(0, readiness == Readiness::Read ? &ready : nullptr,
                             readiness != Readiness::Read ? &ready : nullptr,
                             connecting ? &failed : nullptr, &wait);
    if (count > 0) return true;
    if (count == SOCKET_ERROR) return NetworkError::System(WSAGetLastError());
  }
}

InstallerError ErrorOf(int code) {
  switch (code) {
    case WSAECONNREFUSED:
      return NetworkError::Refused();
    case WSAECONNRESET:
    case WSAECONNABORTED:
    case WSAESHUTDOWN:
      return NetworkError::Reset();
    default:
      return NetworkError::System(code);
  }
}

class WinsockConnection : public TcpConnection {
 public:
  WinsockConnection(SocketHandle socket, std::string peer, const CancelToken* cancel)
      : socket_(std::move(socket)), peer_(std::move(peer)), cancel_(cancel) {}

  Status SendAll(std::string_view bytes, milliseconds idle) override {
    while (!bytes.empty()) {
      if (cancel_ != nullptr && cancel_->Cancelled()) return NetworkError::Cancelled();
      const int chunk = static_cast<int>(std::min<std::size_t>(bytes.size(), 1 << 20));
      const int sent = send(socket_.get(), bytes.data(), chunk, 0);
      if (sent != SOCKET_ERROR) {
        bytes.remove_prefix(static_cast<std::size_t>(sent));
      } else if (const int code = WSAGetLastError(); code == WSAEWOULDBLOCK) {
        const Result<bool> ready = WaitFor(socket_, Readiness::Write, Deadline(idle), cancel_);
        if (!ready) return ready.error();
        if (!*ready) return NetworkError::IdleTimeout(idle);
      } else if (code != WSAEINTR) {
        return ErrorOf(code);
      }
    }
    return {};
  }

  Result<std::size_t> Receive(char* buffer, std::size_t capacity, milliseconds idle) override {
    const Deadline deadline(idle);
    const int size = static_cast<int>(std::min<std::size_t>(capacity, 1 << 30));
    for (;;) {
      if (cancel_ != nullptr && cancel_->Cancelled()) return NetworkError::Cancelled();
      const int got = recv(socket_.get(), buffer, size, 0);
      if (got != SOCKET_ERROR) return static_cast<std::size_t>(got);
      if (const int code = WSAGetLastError(); code == WSAEWOULDBLOCK) {
        const Result<bool> ready = WaitFor(socket_, Readiness::Read, deadline, cancel_);
        if (!ready) return ready.error();
        if (!*ready) return NetworkError::IdleTimeout(idle);
      } else if (code != WSAEINTR) {
        return ErrorOf(code);
      }
    }
  }

  std::string PeerAddress() const override { return peer_; }

 private:
  const WinsockSession session_;  // closes after the socket
  SocketHandle socket_;
  std::string peer_;
  const CancelToken* cancel_;
};

std::string NumericHost(const sockaddr* address, std::size_t length) {
  wchar_t host[NI_MAXHOST];
  if (GetNameInfoW(address, static_cast<socklen_t>(length), host, NI_MAXHOST, nullptr, 0,
                   NI_NUMERICHOST) != 0) {
    return {};
  }
  return Utf16ToUtf8(reinterpret_cast<const char16_t*>(host));
}

// Connects to one address; an empty handle with `error` set when that failed.
Result<SocketHandle> Dial(const ADDRINFOW& address, const Deadline& deadline,
                          const CancelToken* cancel, int& error) {
  SocketHandle socket(::socket(address.ai_family, address.ai_socktype, address.ai_protocol));
  u_long nonBlocking = 1;
  if (!socket || ioctlsocket(socket.get(), FIONBIO, &nonBlocking) != 0) {
    error = WSAGetLastError();
    return SocketHandle();
  }
  if (connect(socket.get(), address.ai_addr, static_cast<int>(address.ai_addrlen)) == 0) {
    return socket;
  }
  if (const int code = WSAGetLastError(); code != WSAEWOULDBLOCK) {
    error = code;
    return SocketHandle();
  }
  const Result<bool> ready = WaitFor(socket, Readiness::Connected, deadline, cancel);
  if (!ready) return ready.error();
  if (!*ready) {
    error = WSAETIMEDOUT;
    return SocketHandle();
  }
  int length = sizeof error;
  if (getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) !=
      0) {
    error = WSAGetLastError();
  }
  return error == 0 ? std::move(socket) : SocketHandle();
}

class WinsockNetwork : public Network {
 public:
  Result<std::unique_ptr<TcpConnection>> Connect(std::string_view host, std::uint16_t port,
                                                 milliseconds timeout,
                                                 const CancelToken* cancel) override {
    if (session_.startError() != 0) return NetworkError::System(session_.startError());
    ADDRINFOW hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    const std::u16string name = Utf8ToUtf16(host);
    const std::u16string service = Decimal(port);
    ADDRINFOW* found = nullptr;
    if (GetAddrInfoW(reinterpret_cast<const wchar_t*>(name.c_str()),
                     reinterpret_cast<const wchar_t*>(service.c_str()), &hints, &found) != 0) {
      return NetworkError::HostNotFound(host);
    }
    std::unique_ptr<ADDRINFOW, void(WSAAPI*)(ADDRINFOW*)> addresses(found, &FreeAddrInfoW);

    // Each address gets the whole time-out: one that does not answer leaves the next its chance.
    int error = 0;
    for (const ADDRINFOW* address = found; address != nullptr; address = address->ai_next) {
      Result<SocketHandle> socket = Dial(*address, Deadline(timeout), cancel, error);
      if (!socket) return socket.error();
      if (*socket) {
        return std::make_unique<WinsockConnection>(
            std::move(*socket), NumericHost(address->ai_addr, address->ai_addrlen), cancel);
      }
    }
    if (error == WSAETIMEDOUT) return NetworkError::ConnectTimeout(timeout);
    return ErrorOf(error);
  }

 private:
  const WinsockSession session_;
};

}  // namespace

std::unique_ptr<Network> MakeSystemNetwork() { return std::make_unique<WinsockNetwork>(); }

}  // namespace vi
