#pragma once
// Failures of the network layer: a German message for the user, and the kind for callers that
// react to it.

#include <string_view>

#include "core/error.h"
#include "core/net/tcp_connection.h"

namespace vi {

enum class NetFailure {
  HostNotFound,
  Refused,
  ConnectTimeout,
  IdleTimeout,
  Reset,
  Cancelled,
  System
};

class NetworkError : public InstallerError {
 public:
  static NetworkError HostNotFound(std::string_view host);
  static NetworkError Refused();
  static NetworkError ConnectTimeout(milliseconds limit);
  static NetworkError IdleTimeout(milliseconds limit);
  static NetworkError Reset();
  static NetworkError Cancelled();
  // Any other failure, with the operating system's error number.
  static NetworkError System(int code);

  NetFailure failure() const noexcept { return failure_; }

 private:
  NetworkError(NetFailure failure, std::u16string message)
      : InstallerError(std::move(message)), failure_(failure) {}

  NetFailure failure_;
};

}  // namespace vi
