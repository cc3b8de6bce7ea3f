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

Status FtpControl::Send(std::string_view command, milliseconds idle) {
  if (!IsOpen()) return FtpError(u"Keine Verbindung zum FTP-Server.", FtpFault::ConnectionLost);
  std::string line(command);
  line += "\r\n";
  if (Status sent = connection_->SendAll(line, idle); !sent) return Broken(std::move(sent).error());
  return {};
}

Result<FtpReply> FtpControl::Read(milliseconds idle) {
  if (!IsOpen()) return FtpError(u"Keine Verbindung zum FTP-Server.", FtpFault::ConnectionLost);
  for (;;) {
    Result<std::optional<FtpReply>> reply = NextReply();
    if (!reply) return Broken(std::move(reply).error());
    if (*reply) {
      if ((*reply)->code == 421) Close();
      return **reply;
    }
    std::array<char, 4096> buffer;
    const Result<std::size_t> got = connection_->Receive(buffer.data(), buffer.size(), idle);
    if (!got) return Broken(got.error());
    if (*got == 0) {
      return Broken(
          FtpError(u"Der FTP-Server hat die Verbindung beendet.", FtpFault::ConnectionLost));
    }
    reader_.Feed(std::string_view(buffer.data(), *got));
  }
}

Result<std::optional<FtpReply>> FtpControl::NextReply() {
  Result<std::optional<FtpReply>> reply = reader_.Next();
  if (!reply) {
    std::u16string message = reply.error().message();
    Replace(message, Utf8ToUtf16(secret_), std::u16string(u"***"));
    return InstallerError(std::move(message));
  }
  if (*reply) Replace((*reply)->text, secret_, std::string("***"));
  return reply;
}

InstallerError FtpControl::Broken(InstallerError error) noexcept {
  Close();
  return error;
}

}  // namespace vi
