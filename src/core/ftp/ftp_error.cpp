#include "core/ftp/ftp_error.h"

namespace vi {

FtpFault FaultOfReply(int code) {
  switch (code) {
    case 421:  // service closing
    case 425:  // cannot open the data connection
    case 426:  // transfer aborted
    case 450:  // file busy
    case 451:  // local error
      return FtpFault::ServerBusy;
    default:
      return FtpFault::Permanent;
  }
}

FtpFault FaultOfNetwork(NetFailure failure) {
  switch (failure) {
    case NetFailure::Refused:
    case NetFailure::Reset:
    case NetFailure::System:
      return FtpFault::ConnectionLost;
    case NetFailure::ConnectTimeout:
    case NetFailure::IdleTimeout:
      return FtpFault::TimedOut;
    case NetFailure::HostNotFound:
    case NetFailure::Cancelled:
      break;
  }
  return FtpFault::Permanent;
}

FtpFault FaultOf(const InstallerError& error) {
  if (const auto fault = error.fault()) return *fault;
  if (const auto failure = error.netFailure()) return FaultOfNetwork(*failure);
  return FtpFault::Permanent;
}

}  // namespace vi
