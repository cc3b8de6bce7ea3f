#pragma once
// A plain-FTP client for downloads: log in, change directory, binary mode, and passive
// retrieval into a ByteSink, resumed where the server allows (RFC 959, 2428, 3659). A failure
// carries a German message, and the FtpFault or NetFailure where trying again may help; the
// password never appears in one, not even when the server repeats it. One client belongs to one
// thread at a time.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/ftp/byte_sink.h"
#include "core/ftp/ftp_control.h"
#include "core/ftp/ftp_error.h"
#include "core/net/tcp_connection.h"

namespace vi {

struct FtpEndpoint {
  std::u16string host;
  std::uint16_t port = 21;
  std::u16string user;
  std::u16string password;
};

struct FtpOptions {
  // The longest wait for one of the server's addresses to accept.
  milliseconds connectTimeout{15'000};
  // The longest wait for the next byte of a reply or of a file.
  milliseconds idleTimeout{60'000};
  // The slowest average, in bytes per second, at which a file still counts as arriving, from
  // the start of each try once the idle time-out has passed. Each reply of the server must
  // arrive whole within the idle time-out.
  std::int64_t minimumRate = 1024;
  // When set, waits end within kCancelPollInterval and the session is closed. Must outlive
  // the client.
  const CancelToken* cancel = nullptr;
};

class FtpClient {
 public:
  explicit FtpClient(Network& network, FtpOptions options = {});
  FtpClient(const FtpClient&) = delete;
  FtpClient& operator=(const FtpClient&) = delete;

  // Opens the control connection and logs in; on failure the client is left disconnected.
  // A session that is still open is ended first.
  Status Connect(const FtpEndpoint& endpoint);
  bool Connected() const { return control_.IsOpen(); }

  Status ChangeDir(std::u16string_view path);
  // Switches to binary transfers (TYPE I).
  Status SetBinary();
  // The size the server announces for the remote file (SIZE); nothing when it tells none.
  Result<std::optional<std::int64_t>> Size(std::u16string_view remotePath);
  // Streams the remote file into `sink`. It counts as complete only when the server confirms
  // the transfer and, where it told the file's size, that many bytes arrived; more than that
  // fail it at once. `held` bytes of the file are already in the sink: the server is asked to
  // continue after them (REST), and when it cannot, the sink is rewound and the file starts
  // over. After an error the data connection is closed; the session stays open when the server
  // is still in step.
  Status Retrieve(std::u16string_view remotePath, ByteSink& sink,
                  TransferProgress progress = kNoProgress, std::int64_t held = 0);

  // Says goodbye (QUIT) and closes the connection; fails when the goodbye fails or the server
  // does not acknowledge it, with the connection closed all the same. Nothing happens when not
  // connected.
  Status Quit();
  // As Quit, for the paths that are ending anyway: never fails.
  void Disconnect() noexcept;

 private:
  Result<FtpReply> Command(std::string_view command);
  // Closes the session, which is out of step with the server.
  InstallerError Unexpected(const FtpReply& reply);
  Status LogIn(const std::string& user, const std::string& password);
  Result<std::optional<std::int64_t>> RemoteSize(const std::string& path);
  Result<std::uint16_t> PassivePortOfServer();
  Result<std::unique_ptr<TcpConnection>> OpenDataConnection();
  Result<bool> RestartAt(std::int64_t offset);
  Status ReceiveFile(std::u16string_view path, TcpConnection& data, ByteSink& sink,
                     TransferProgress progress, std::optional<std::int64_t> size,
                     std::int64_t& received);
  bool TooSlow(std::int64_t arrived, milliseconds elapsed) const;
  void AbandonTransfer(bool cancelled) noexcept;
  milliseconds GraceTimeout() const;

  Network& network_;
  FtpOptions options_;
  FtpControl control_;
  bool epsvRefused_ = false;
};

}  // namespace vi
