#pragma once
// Failures of the network layer: a German message for the user, and the kind for callers that
// react to it.

#include <string_view>

#include "core/error.h"
#include "core/net/tcp_connection.h"

namespace vi {

enum class NetFailure : int {
  HostNotFound,
  Refused,
  ConnectTimeout,
  IdleTimeout,
  Reset,
  Cancelled,
  System
};

// The failures, each with its message.
struct NetworkError {
  static InstallerError HostNotFound(std::string_view host);
  static InstallerError Refused();
  static InstallerError ConnectTimeout(milliseconds limit);
  static InstallerError IdleTimeout(milliseconds limit);
  static InstallerError Reset();
  static InstallerError Cancelled();
  // Any other failure, with the operating system's error number.
  static InstallerError System(int code);
};

}  // namespace vi
