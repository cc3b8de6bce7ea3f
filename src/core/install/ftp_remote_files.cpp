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
  void Write(const char* data, std::size_t size) override {
    sink_.Write(data, size);
    count_ += static_cast<std::int64_t>(size);
  }
  void Rewind() override {
    sink_.Rewind();
    count_ = 0;
  }
  std::int64_t count() const { return count_; }

 private:
  ByteSink& sink_;
  std::int64_t count_ = 0;
};

std::u16string FileName(const std::u16string& path) {
  return path.substr(path.find_last_of(u'/') + 1);
}

}  // namespace

FtpRemoteFiles::FtpRemoteFiles(Network& network, FtpOptions options, RetryHook onRetry,
                               RetryPolicy policy)
    : client_(network, options),
      cancel_(options.cancel),
      onRetry_(std::move(onRetry)),
      policy_(policy) {}

void FtpRemoteFiles::Connect(const ServerSettings& server) {
  endpoint_ = {Utf8ToUtf16(server.host), server.port, Utf8ToUtf16(server.user),
               Utf8ToUtf16(server.password)};
  directory_.reset();
  binary_ = false;
  client_.Connect(endpoint_);
}

void FtpRemoteFiles::ChangeDir(const std::u16string& path) {
  client_.ChangeDir(path);
  directory_ = path;
}

void FtpRemoteFiles::SetBinary() {
  client_.SetBinary();
  binary_ = true;
}

void FtpRemoteFiles::Retrieve(const std::u16string& remotePath, ByteSink& sink,
                              const Progress& progress) {
  HeldBytes held(sink);
  for (int attempt = 1;; ++attempt) {
    try {
      if (!client_.Connected()) Reconnect();
      client_.Retrieve(remotePath, held, progress, held.count());
      return;
    } catch (const InstallerError&) {
      const std::exception_ptr error = std::current_exception();
      const FtpFault fault = FaultOf(error);
      const bool cancelled = cancel_ != nullptr && cancel_->Cancelled();
      if (fault == FtpFault::Permanent || cancelled || attempt == RetryPolicy::kAttempts) throw;
      if (onRetry_) {
        onRetry_(
            {FileName(remotePath), attempt + 1, RetryPolicy::kAttempts, fault, ReplyCodeOf(error)});
      }
    }
    Pause(policy_.pauses[attempt - 1]);
  }
}

void FtpRemoteFiles::Reconnect() {
  client_.Connect(endpoint_);
  if (directory_) client_.ChangeDir(*directory_);
  if (binary_) client_.SetBinary();
}

void FtpRemoteFiles::Pause(milliseconds length) const {
  constexpr milliseconds kSlice{20};
  const auto end = std::chrono::steady_clock::now() + length;
  for (;;) {
    if (cancel_ != nullptr && cancel_->Cancelled()) throw NetworkError::Cancelled();
    const auto left = std::chrono::ceil<milliseconds>(end - std::chrono::steady_clock::now());
    if (left <= milliseconds(0)) return;
    std::this_thread::sleep_for(std::min(left, kSlice));
  }
}

}  // namespace vi
