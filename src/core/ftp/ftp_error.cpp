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

// The program is built without run-time type information: the error's own type is found the
// way a handler finds it.
FtpFault FaultOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const FtpError& ftp) {
    return ftp.fault();
  } catch (const NetworkError& network) {
    return FaultOfNetwork(network.failure());
  } catch (...) {
    return FtpFault::Permanent;
  }
}

int ReplyCodeOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const FtpError& ftp) {
    return ftp.replyCode();
  } catch (...) {
    return 0;
  }
}

}  // namespace vi
