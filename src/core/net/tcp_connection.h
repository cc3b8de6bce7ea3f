#pragma once
// The TCP service the core asks of the operating system: connecting by host name, sending and
// receiving with time limits. Failures come as NetworkError's values (network_error.h).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/error.h"
#include "core/net/cancel_token.h"

namespace vi {

using std::chrono::milliseconds;

// Every wait of a connection wakes at least this often to look at its cancel token.
inline constexpr milliseconds kCancelPollInterval{200};

// An open connection; closed when destroyed.
class TcpConnection {
 public:
  virtual ~TcpConnection() = default;

  // Sends every byte; fails when the peer takes none of them for `idle`.
  virtual Status SendAll(std::string_view bytes, milliseconds idle) = 0;
  // Waits up to `idle` for bytes and returns how many arrived (at most `capacity`), or 0 once
  // the peer has closed its side.
  virtual Result<std::size_t> Receive(char* buffer, std::size_t capacity, milliseconds idle) = 0;
  // The peer's numeric address, such as "127.0.0.1" or "::1".
  virtual std::string PeerAddress() const = 0;
};

class Network {
 public:
  virtual ~Network() = default;

  // Resolves `host` (a name or a numeric address, UTF-8) and connects to the first of its
  // addresses that accepts, all within `timeout`. The connection's waits end early, failing
  // with NetworkError::Cancelled, once `cancel` (when given; it must outlive the connection) is
  // set.
  virtual Result<std::unique_ptr<TcpConnection>> Connect(std::string_view host, std::uint16_t port,
                                                         milliseconds timeout,
                                                         const CancelToken* cancel) = 0;
};

}  // namespace vi
