#include "core/ftp/ftp_control.h"
#include "core/text/convert.h"

#include <array>
#include <chrono>

#include "core/error.h"
#include "core/ftp/ftp_error.h"
#include "core/net/network_error.h"

namespace vi {

void FtpControl::Open(std::unique_ptr<TcpConnection> connection) {
  Close();
  connection_ = std::move(connection);
}

void FtpControl::Close() noexcept {
  connection_.reset();
  reader_.Restart();
}

Status FtpControl::Send(std::string_view command, milliseconds idle) {
  if (!IsOpen()) return FtpError("Keine Verbindung zum FTP-Server."_w, FtpFault::ConnectionLost);
  std::string line(command);
  line += "\r\n";
  if (Status sent = connection_->SendAll(line, idle); !sent) return Broken(std::move(sent).error());
  return {};
}

Result<FtpReply> FtpControl::Read(milliseconds idle) {
  if (!IsOpen()) return FtpError("Keine Verbindung zum FTP-Server."_w, FtpFault::ConnectionLost);
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + idle;
  for (;;) {
    Result<std::optional<FtpReply>> reply = reader_.Next();
    if (!reply) return Broken(std::move(reply).error());
    if (*reply) {
      if ((*reply)->code == 421) Close();
      return **reply;
    }
    // A reply that trickles in must still be whole within the idle time-out.
    const milliseconds left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
    if (left <= milliseconds::zero()) return Broken(NetworkError::IdleTimeout(idle));
    std::array<char, 4096> buffer;
    const Result<std::size_t> got = connection_->Receive(buffer.data(), buffer.size(), left);
    if (!got) {
      if (got.error().netFailure() == NetFailure::IdleTimeout) {
        return Broken(NetworkError::IdleTimeout(idle));
      }
      return Broken(got.error());
    }
    if (*got == 0) {
      return Broken(
          FtpError("Der FTP-Server hat die Verbindung beendet."_w, FtpFault::ConnectionLost));
    }
    reader_.Feed(std::string_view(buffer.data(), *got));
  }
}

InstallerError FtpControl::Broken(InstallerError error) noexcept {
  Close();
  return error;
}

}  // namespace vi
