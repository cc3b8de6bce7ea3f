#pragma once
// Failures of an FTP session, and whether the same request may pass when tried again.

#include <string>

#include "core/error.h"
#include "core/net/network_error.h"

namespace vi {

// Why a request failed, as far as trying it again is concerned.
enum class FtpFault : int {
  Permanent,       // the same request fails again: refused login, missing file, bad reply
  ConnectionLost,  // a connection was refused, reset, or closed too early
  TimedOut,        // a connection or the server stayed silent too long, or was too slow
  ServerBusy,      // the server said "not now" (421, 425, 426, 450, 451)
};

// A failure the FTP client judged, with the server's reply code when a reply caused it.
inline InstallerError FtpError(std::u16string message, FtpFault fault, int replyCode = 0) {
  return {std::move(message), fault, replyCode};
}

// ServerBusy for the codes that say "try later", Permanent for every other code.
FtpFault FaultOfReply(int code);
// Every network failure may pass later except an unknown host and a cancel.
FtpFault FaultOfNetwork(NetFailure failure);
// The fault the FTP client or the network layer gave the failure; every other one is Permanent.
FtpFault FaultOf(const InstallerError& error);

}  // namespace vi
