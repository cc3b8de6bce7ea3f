#pragma once
// Failures of an FTP session, and whether the same request may pass when tried again.

#include <exception>
#include <string>

#include "core/error.h"
#include "core/net/network_error.h"

namespace vi {

// Why a request failed, as far as trying it again is concerned.
enum class FtpFault {
  Permanent,       // the same request fails again: refused login, missing file, bad reply
  ConnectionLost,  // a connection was refused, reset, or closed too early
  TimedOut,        // a connection or the server stayed silent too long, or was too slow
  ServerBusy,      // the server said "not now" (421, 425, 426, 450, 451)
};

class FtpError : public InstallerError {
 public:
  FtpError(std::u16string message, FtpFault fault, int replyCode = 0)
      : InstallerError(std::move(message)), fault_(fault), replyCode_(replyCode) {}

  FtpFault fault() const noexcept { return fault_; }
  // The server's reply code when a reply caused the failure, otherwise 0.
  int replyCode() const noexcept { return replyCode_; }

 private:
  FtpFault fault_;
  int replyCode_;
};

// ServerBusy for the codes that say "try later", Permanent for every other code.
FtpFault FaultOfReply(int code);
// Every network failure may pass later except an unknown host and a cancel.
FtpFault FaultOfNetwork(NetFailure failure);
// The fault of an FtpError or a NetworkError; every other error is Permanent.
FtpFault FaultOf(const std::exception_ptr& error);
// The server's reply code behind an FtpError, otherwise 0.
int ReplyCodeOf(const std::exception_ptr& error);

}  // namespace vi
