#pragma once
// The installation's file servers reached through our FTP client: the host of the settings, then
// its mirrors in turn. A transfer that fails for a reason that may pass is tried again after a
// pause, logged in again when the session is gone, and continued after the bytes that already
// arrived.

#include <array>
#include <functional>
#include <optional>

#include "core/ftp/ftp_client.h"
#include "core/install/remote_files.h"

namespace vi {

// A file about to be tried again, on the same server or on the next one.
struct RetryNotice {
  std::u16string name;         // without its folder
  int attempt;                 // the try about to start: 2 for the first retry
  int attempts;                // of all tries
  FtpFault reason;             // why the last try failed; never Permanent on the same server
  int replyCode;               // the server's reply behind a ServerBusy, otherwise 0
  std::u16string server = {};  // "host:port" when the next try goes to this server
};

struct RetryPolicy {
  static constexpr int kAttempts = 3;
  // Before the second and the third try; a cancel ends them at once.
  std::array<milliseconds, kAttempts - 1> pauses{milliseconds(1000), milliseconds(3000)};
};

class FtpRemoteFiles : public RemoteFiles {
 public:
  using RetryHook = std::function<void(const RetryNotice&)>;

  // Give `options.cancel` the run's cancel token, so that a cancel also ends a transfer or a
  // pause. `onRetry` hears of every retry before its pause.
  FtpRemoteFiles(Network& network, FtpOptions options, RetryHook onRetry = {},
                 RetryPolicy policy = {});

  // Logs in at the first of the servers that accepts.
  Status Connect(const ServerSettings& server) override;
  bool Connected() override { return client_.Connected(); }
  Status ChangeDir(const std::u16string& path) override;
  Status SetBinary() override;
  std::optional<std::int64_t> Size(const std::u16string& remotePath) override;
  Status Retrieve(const std::u16string& remotePath, ByteSink& sink, Progress progress) override;
  Status Disconnect() override { return client_.Quit(); }
  bool NextServer(std::u16string_view name, int tried) override;

 private:
  Status Reconnect();
  // The server at `index`, counted from 0 as `current_`; nothing past the last.
  std::optional<HostPort> ServerAt(std::size_t index) const;
  Status Pause(milliseconds length) const;

  FtpClient client_;
  const CancelToken* cancel_;
  RetryHook onRetry_;
  RetryPolicy policy_;
  ServerSettings server_;
  std::size_t current_ = 0;  // 0 for the host of the settings, then its mirrors
  // What a new session must repeat to be where the lost one was.
  FtpEndpoint endpoint_;
  std::optional<std::u16string> directory_;
  bool binary_ = false;
};

}  // namespace vi
