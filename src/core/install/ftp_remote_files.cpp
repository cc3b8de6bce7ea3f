#include "core/install/ftp_remote_files.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "core/net/network_error.h"
#include "core/text/convert.h"

namespace vi {
namespace {

// Passes bytes on and counts how many of the file the sink holds.
class HeldBytes : public ByteSink {
 public:
  explicit HeldBytes(ByteSink& sink) : sink_(sink) {}
  Status Write(const char* data, std::size_t size) override {
    Status written = sink_.Write(data, size);
    // Only accepted bytes count, as the number becomes the resume offset; counting a failed write
    // would leave a gap in the file.
    if (written) count_ += static_cast<std::int64_t>(size);
    return written;
  }
  Status Rewind() override {
    Status rewound = sink_.Rewind();
    if (rewound) count_ = 0;
    return rewound;
  }
  std::int64_t count() const { return count_; }

 private:
  ByteSink& sink_;
  std::int64_t count_ = 0;
};

std::u16string FileName(const std::u16string& path) {
  // Without a slash, npos + 1 wraps to 0 and the whole path is the name.
  return path.substr(path.find_last_of(u'/') + 1);
}

}  // namespace

FtpRemoteFiles::FtpRemoteFiles(Network& network, FtpOptions options, RetryHook onRetry,
                               RetryPolicy policy)
    : client_(network, options),
      cancel_(options.cancel),
      onRetry_(std::move(onRetry)),
      policy_(policy) {}

Status FtpRemoteFiles::Connect(const ServerSettings& server) {
  server_ = server;
  endpoint_ = {Utf8ToUtf16(server.host), server.port, Utf8ToUtf16(server.user),
               Utf8ToUtf16(server.password)};
  current_ = 0;
  directory_.reset();
  binary_ = false;
  Status connected = client_.Connect(endpoint_);
  for (int tried = 1; !connected && NextServer(u"", tried); ++tried) {
    connected = client_.Connect(endpoint_);
  }
  return connected;
}

std::optional<HostPort> FtpRemoteFiles::ServerAt(std::size_t index) const {
  if (index == 0) return HostPort{server_.host, server_.port};
  return EntryAt(server_.mirrors, index - 1, 21);
}

bool FtpRemoteFiles::NextServer(std::u16string_view name, int tried) {
  if (!ServerAt(static_cast<std::size_t>(tried)) || (cancel_ != nullptr && cancel_->Cancelled())) {
    return false;
  }
  std::optional<HostPort> next = ServerAt(++current_);
  if (!next) next = ServerAt(current_ = 0);
  client_.Disconnect();
  endpoint_.host = Utf8ToUtf16(next->host);
  endpoint_.port = next->port;
  if (onRetry_) {
    onRetry_({std::u16string(name), 1, RetryPolicy::kAttempts, FtpFault::Permanent, 0,
              Joined(next->host, next->port)});
  }
  return true;
}

Status FtpRemoteFiles::ChangeDir(const std::u16string& path) {
  Status changed = client_.ChangeDir(path);
  if (changed) directory_ = path;
  return changed;
}

Status FtpRemoteFiles::SetBinary() {
  Status set = client_.SetBinary();
  if (set) binary_ = true;
  return set;
}

std::optional<std::int64_t> FtpRemoteFiles::Size(const std::u16string& remotePath) {
  const Result<std::optional<std::int64_t>> size = client_.Size(remotePath);
  return size ? *size : std::nullopt;
}

Status FtpRemoteFiles::Retrieve(const std::u16string& remotePath, ByteSink& sink,
                                Progress progress) {
  // Outlives the attempts: if the first breaks off after 700 bytes, the second passes 700 as its
  // offset.
  HeldBytes held(sink);
  for (int attempt = 1;; ++attempt) {
    // A failed reconnect uses up an attempt and is judged like a failed transfer.
    Status tried = client_.Connected() ? Status() : Reconnect();
    if (tried) tried = client_.Retrieve(remotePath, held, progress, held.count());
    if (tried) return tried;
    const FtpFault fault = FaultOf(tried.error());
    const bool cancelled = cancel_ != nullptr && cancel_->Cancelled();
    // A cancel ends the attempts even when the fault itself would allow another.
    if (fault == FtpFault::Permanent || cancelled || attempt == RetryPolicy::kAttempts) {
      return tried;
    }
    if (onRetry_) {
      // Reports the attempt about to start: 2 after the first failure.
      onRetry_({FileName(remotePath), attempt + 1, RetryPolicy::kAttempts, fault,
                tried.error().replyCode()});
    }
    // The first failure uses pauses[0]. The last attempt has returned above, so kAttempts - 1
    // pauses are enough.
    if (Status paused = Pause(policy_.pauses[attempt - 1]); !paused) return paused;
  }
}

Status FtpRemoteFiles::Reconnect() {
  if (Status connected = client_.Connect(endpoint_); !connected) return connected;
  if (directory_) {
    if (Status changed = client_.ChangeDir(*directory_); !changed) return changed;
  }
  if (binary_) return client_.SetBinary();
  return {};
}

Status FtpRemoteFiles::Pause(milliseconds length) const {
  constexpr milliseconds kSlice{20};
  const auto end = std::chrono::steady_clock::now() + length;
  for (;;) {
    if (cancel_ != nullptr && cancel_->Cancelled()) return NetworkError::Cancelled();
    // Rounded up, so a remainder of 0.4 ms still sleeps 1 ms and the pause never ends early. Short
    // slices let a cancel be noticed during a long pause.
    const auto left = std::chrono::ceil<milliseconds>(end - std::chrono::steady_clock::now());
    if (left <= milliseconds(0)) return {};
    std::this_thread::sleep_for(std::min(left, kSlice));
  }
}

}  // namespace vi
