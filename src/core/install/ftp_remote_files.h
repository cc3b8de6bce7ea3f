#pragma once
// The installation's file server reached through our FTP client.

#include "core/ftp/ftp_client.h"
#include "core/install/remote_files.h"

namespace vi {

class FtpRemoteFiles : public RemoteFiles {
 public:
  // Give `options.cancel` the run's cancel token, so that a cancel also ends a transfer.
  FtpRemoteFiles(Network& network, FtpOptions options) : client_(network, options) {}

  void Connect(const ServerSettings& server) override;
  bool Connected() override { return client_.Connected(); }
  void ChangeDir(const std::u16string& path) override { client_.ChangeDir(path); }
  void SetBinary() override { client_.SetBinary(); }
  void Retrieve(const std::u16string& remotePath, ByteSink& sink,
                const Progress& progress) override {
    client_.Retrieve(remotePath, sink, progress);
  }
  void Disconnect() override { client_.Disconnect(); }

 private:
  FtpClient client_;
};

}  // namespace vi
