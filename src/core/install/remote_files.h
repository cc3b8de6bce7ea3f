#pragma once
// The file server the installation fetches from, as the run sees it.

#include <cstdint>
#include <optional>
#include <string>

#include "core/ftp/byte_sink.h"
#include "core/install/settings.h"

namespace vi {

class RemoteFiles {
 public:
  // Bytes received so far, and the file's size once the server has told it.
  using Progress = TransferProgress;

  virtual ~RemoteFiles() = default;

  // Opens the connection and logs in; after a failure it is not connected.
  virtual Status Connect(const ServerSettings& server) = 0;
  virtual bool Connected() = 0;
  virtual Status ChangeDir(const std::u16string& path) = 0;
  virtual Status SetBinary() = 0;
  // The size the server tells for the file; nothing when it tells none.
  virtual std::optional<std::int64_t> Size(const std::u16string& /*remotePath*/) {
    return std::nullopt;
  }
  // Streams a whole file into `sink`; fails when the transfer fails or is not complete, or was
  // cancelled.
  virtual Status Retrieve(const std::u16string& remotePath, ByteSink& sink, Progress progress) = 0;
  // Says goodbye and closes the connection; closed afterwards also when it fails. Nothing
  // happens when not connected.
  virtual Status Disconnect() = 0;
  // Moves on to the next server, which the next request logs in to, for the file `name`; false
  // when `tried` servers are all there are.
  virtual bool NextServer(std::u16string_view /*name*/, int /*tried*/) { return false; }
};

}  // namespace vi
