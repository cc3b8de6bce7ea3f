/*
 * Implements TCP connections on non-blocking sockets. Connect resolves the host, lets Dial try the
 * addresses in turn and wraps the first that answers in a PosixConnection. Sending and receiving
 * attempt the call first and turn to WaitFor only when it would block. WaitFor keeps the time
 * limit and looks at the cancel token between short polls. The token is kept as a plain pointer,
 * so it must outlive the connection.
 */
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <utility>

#include "core/net/network_error.h"
#include "platform/deadline.h"
#include "platform/network.h"

namespace vi {
namespace {

// Owns a socket descriptor.
class Socket {
 public:
  explicit Socket(int fd = -1) : fd_(fd) {}
  // The source is left with -1, so its destructor closes nothing.
  Socket(Socket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Socket& operator=(Socket&& other) noexcept {
    // The old descriptor moves into `other` and is closed when that object is destroyed.
    std::swap(fd_, other.fd_);
    return *this;
  }
  ~Socket() {
    if (fd_ >= 0) close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

// Waits for `events` on the socket until it is ready (true) or `deadline` passes (false); wakes
// every poll interval to honour the cancel token.
Result<bool> WaitFor(const Socket& socket, short events, const Deadline& deadline,
                     const CancelToken* cancel) {
  for (;;) {
    if (cancel != nullptr && cancel->Cancelled()) return NetworkError::Cancelled();
    // Left rounds up, so 0.2 ms remaining still polls for 1 ms instead of counting as expired.
    const auto left = deadline.Left();
    if (left.count() <= 0) return false;
    pollfd entry{socket.get(), events, 0};
    // Sleeps for the shorter of the time left and the poll interval. A result of 0 ends only this
    // slice; the next round decides whether the deadline has passed.
    const int ready =
        poll(&entry, 1, static_cast<int>(std::min(left, kCancelPollInterval).count()));
    // poll also reports errors and hang-ups here, whatever `events` asks for; the caller's next
    // socket call then yields the cause.
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return NetworkError::System(errno);
  }
}

InstallerError ErrorOf(int code) {
  switch (code) {
    case ECONNREFUSED:
      return NetworkError::Refused();
    case ECONNRESET:
    case EPIPE:
    case ECONNABORTED:
      return NetworkError::Reset();
    default:
      return NetworkError::System(code);
  }
}

class PosixConnection : public TcpConnection {
 public:
  PosixConnection(Socket socket, std::string peer, const CancelToken* cancel)
      : socket_(std::move(socket)), peer_(std::move(peer)), cancel_(cancel) {}

  Status SendAll(std::string_view bytes, milliseconds idle) override {
    while (!bytes.empty()) {
      if (cancel_ != nullptr && cancel_->Cancelled()) return NetworkError::Cancelled();
      // MSG_NOSIGNAL turns a connection closed by the peer into EPIPE; otherwise SIGPIPE would end
      // the process by default. The call may take only a part: after 600 of 1000 bytes, the loop
      // goes on with the last 400.
      const ssize_t sent = send(socket_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent > 0) {
        bytes.remove_prefix(static_cast<std::size_t>(sent));
      } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
        // Each wait gets a new deadline, so `idle` limits a standstill and not the duration of the
        // whole transfer.
        const Result<bool> ready = WaitFor(socket_, POLLOUT, Deadline(idle), cancel_);
        if (!ready) return ready.error();
        if (!*ready) return NetworkError::IdleTimeout(idle);
      } else if (errno != EINTR) {
        return ErrorOf(errno);
      }
    }
    return {};
  }

  Result<std::size_t> Receive(char* buffer, std::size_t capacity, milliseconds idle) override {
    // One deadline covers the whole call, because the first bytes to arrive end it; a wake-up
    // without data does not extend the time.
    const Deadline deadline(idle);
    for (;;) {
      if (cancel_ != nullptr && cancel_->Cancelled()) return NetworkError::Cancelled();
      const ssize_t got = recv(socket_.get(), buffer, capacity, 0);
      // For a non-zero capacity, 0 means that the peer has finished sending.
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        const Result<bool> ready = WaitFor(socket_, POLLIN, deadline, cancel_);
        if (!ready) return ready.error();
        if (!*ready) return NetworkError::IdleTimeout(idle);
      } else if (errno != EINTR) {
        return ErrorOf(errno);
      }
    }
  }

  std::string PeerAddress() const override { return peer_; }

 private:
  Socket socket_;
  std::string peer_;
  const CancelToken* cancel_;
};

std::string NumericHost(const sockaddr* address, socklen_t length) {
  char host[NI_MAXHOST];
  // NI_NUMERICHOST gives the address itself without a reverse name lookup. A failure leaves the
  // text empty and does not affect the connection.
  if (getnameinfo(address, length, host, sizeof host, nullptr, 0, NI_NUMERICHOST) != 0) {
    return {};
  }
  return host;
}

// Starts a connection to one address; an empty socket with `error` set when it was refused or
// failed at once.
Result<Socket> Dial(const addrinfo& address, const Deadline& deadline, const CancelToken* cancel,
                    int& error) {
  // Non-blocking from the start, so that connect returns at once and the wait can honour deadline
  // and cancel token. SOCK_CLOEXEC keeps the socket out of programs started later.
  Socket socket(::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                         address.ai_protocol));
  if (socket.get() < 0) {
    error = errno;
    return Socket();
  }
  if (connect(socket.get(), address.ai_addr, address.ai_addrlen) == 0) return socket;
  if (errno != EINPROGRESS) {
    error = errno;
    return Socket();
  }
  const Result<bool> ready = WaitFor(socket, POLLOUT, deadline, cancel);
  // A cancel or a failed poll becomes an error result, which makes Connect give up. Trouble with
  // this address alone goes into `error`, and the next one gets its turn.
  if (!ready) return ready.error();
  if (!*ready) {
    error = ETIMEDOUT;
    return Socket();
  }
  socklen_t length = sizeof error;
  // Writable means only that the attempt is over; SO_ERROR tells how it ended. Success writes 0,
  // which also clears the code left by an earlier address.
  if (getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
  return error == 0 ? std::move(socket) : Socket();
}

class PosixNetwork : public Network {
 public:
  Result<std::unique_ptr<TcpConnection>> Connect(std::string_view host, std::uint16_t port,
                                                 milliseconds timeout,
                                                 const CancelToken* cancel) override {
    addrinfo hints{};
    // Accepts IPv4 and IPv6 addresses alike.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // A string_view need not end in a zero byte, which getaddrinfo relies on.
    const std::string name(host);
    if (getaddrinfo(name.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
      return NetworkError::HostNotFound(host);
    }
    std::unique_ptr<addrinfo, void (*)(addrinfo*)> addresses(found, &freeaddrinfo);

    // Each address gets the whole time-out: one that does not answer leaves the next its chance.
    int error = 0;
    // The waits add up: three silent addresses with a time-out of 10 s take about 30 s.
    for (const addrinfo* address = found; address != nullptr; address = address->ai_next) {
      Result<Socket> socket = Dial(*address, Deadline(timeout), cancel, error);
      if (!socket) return socket.error();
      if (socket->get() >= 0) {
        return std::make_unique<PosixConnection>(
            std::move(*socket), NumericHost(address->ai_addr, address->ai_addrlen), cancel);
      }
    }
    // `error` holds the code of the last address that failed: a time-out followed by a refusal is
    // reported as refused.
    if (error == ETIMEDOUT) return NetworkError::ConnectTimeout(timeout);
    return ErrorOf(error);
  }
};

}  // namespace

std::unique_ptr<Network> MakeSystemNetwork() { return std::make_unique<PosixNetwork>(); }

}  // namespace vi
