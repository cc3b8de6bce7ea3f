#pragma once
// The control connection of an FTP session: command lines out, replies in. Any failure on it
// (network, a malformed reply, the server closing) closes it before the error goes on, and so
// does a 421 reply, with which the server announces that it closes.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/error.h"
#include "core/ftp/ftp_reply.h"
#include "core/ftp/reply_reader.h"
#include "core/net/tcp_connection.h"

namespace vi {

class FtpControl {
 public:
  void Open(std::unique_ptr<TcpConnection> connection);
  bool IsOpen() const { return connection_ != nullptr; }
  void Close() noexcept;

  // From now on every reply, and every error about one, shows `secret` as "***".
  void Conceal(std::string secret) { reader_.Conceal(std::move(secret)); }

  // Sends `command` and its line end.
  Status Send(std::string_view command, milliseconds idle);
  // Waits up to `idle` for the whole of the next reply.
  Result<FtpReply> Read(milliseconds idle);

  // The numeric address of the server; the connection must be open.
  std::string PeerAddress() const { return connection_->PeerAddress(); }

 private:
  // Closes the connection and passes the failure on.
  InstallerError Broken(InstallerError error) noexcept;

  std::unique_ptr<TcpConnection> connection_;
  ReplyReader reader_;
};

}  // namespace vi
