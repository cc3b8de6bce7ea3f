#include "core/ftp/ftp_control.h"

#include <array>

#include "core/error.h"
#include "core/ftp/ftp_error.h"
#include "core/text/convert.h"

namespace vi {
namespace {

template <typename Text>
void Replace(Text& text, const Text& secret, const Text& mask) {
  if (secret.empty()) return;
  for (auto at = text.find(secret); at != Text::npos; at = text.find(secret, at + mask.size())) {
    text.replace(at, secret.size(), mask);
  }
}

}  // namespace

void FtpControl::Open(std::unique_ptr<TcpConnection> connection) {
  Close();
  connection_ = std::move(connection);
}

void FtpControl::Close() noexcept {
  connection_.reset();
  reader_ = ReplyReader();
}

void FtpControl::Send(std::string_view command, milliseconds idle) {
  if (!IsOpen()) throw FtpError(u"Keine Verbindung zum FTP-Server.", FtpFault::ConnectionLost);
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
  if (!IsOpen()) throw FtpError(u"Keine Verbindung zum FTP-Server.", FtpFault::ConnectionLost);
  try {
    for (;;) {
      if (auto reply = NextReply()) {
        if (reply->code == 421) Close();
        return *reply;
      }
      std::array<char, 4096> buffer;
      const std::size_t got = connection_->Receive(buffer.data(), buffer.size(), idle);
      if (got == 0) {
        throw FtpError(u"Der FTP-Server hat die Verbindung beendet.", FtpFault::ConnectionLost);
      }
      reader_.Feed(std::string_view(buffer.data(), got));
    }
  } catch (...) {
    Close();
    throw;
  }
}

std::optional<FtpReply> FtpControl::NextReply() {
  try {
    std::optional<FtpReply> reply = reader_.Next();
    if (reply) Replace(reply->text, secret_, std::string("***"));
    return reply;
  } catch (const InstallerError& malformed) {
    std::u16string message = malformed.message();
    Replace(message, Utf8ToUtf16(secret_), std::u16string(u"***"));
    throw InstallerError(std::move(message));
  }
}

}  // namespace vi
