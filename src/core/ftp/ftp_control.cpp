#include "core/ftp/ftp_control.h"

#include <array>

#include "core/error.h"

namespace vi {

void FtpControl::Open(std::unique_ptr<TcpConnection> connection) {
  Close();
  connection_ = std::move(connection);
}

void FtpControl::Close() noexcept {
  connection_.reset();
  reader_ = ReplyReader();
}

void FtpControl::Send(std::string_view command, milliseconds idle) {
  if (!IsOpen()) throw InstallerError(u"Keine Verbindung zum FTP-Server.");
  std::string line(command);
  line += "\r\n";
  try {
    connection_->SendAll(line, idle);
  } catch (...) {
    Close();
    throw;
  }
}

FtpReply FtpControl::Read(milliseconds idle) {
  if (!IsOpen()) throw InstallerError(u"Keine Verbindung zum FTP-Server.");
  try {
    for (;;) {
      if (auto reply = reader_.Next()) {
        if (reply->code == 421) Close();
        return *reply;
      }
      std::array<char, 4096> buffer;
      const std::size_t got = connection_->Receive(buffer.data(), buffer.size(), idle);
      if (got == 0) throw InstallerError(u"Der FTP-Server hat die Verbindung beendet.");
      reader_.Feed(std::string_view(buffer.data(), got));
    }
  } catch (...) {
    Close();
    throw;
  }
}

}  // namespace vi
