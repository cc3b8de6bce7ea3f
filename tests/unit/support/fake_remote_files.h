#pragma once
// A file server held in memory, with the faults the run must survive. It keeps the contract of
// RemoteFiles: a failed connect leaves it disconnected, and the goodbye closes the connection
// also when it fails, and does nothing when there is none.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/install/remote_files.h"
#include "core/text/convert.h"

namespace vi {

class FakeRemoteFiles : public RemoteFiles {
 public:
  Status Connect(const ServerSettings& server) override {
    calls.push_back("connect " + server.host);
    connected = false;
    if (connectError) return InstallerError(*connectError);
    connected = acceptsConnection;
    return {};
  }
  bool Connected() override { return connected; }
  Status ChangeDir(const std::u16string& path) override {
    calls.push_back("cd " + Utf16ToUtf8(path));
    if (changeDirError) return InstallerError(*changeDirError);
    return {};
  }
  Status SetBinary() override {
    calls.push_back("binary");
    return {};
  }
  std::optional<std::int64_t> Size(const std::u16string& remotePath) override {
    const auto file = files.find(Utf16ToUtf8(remotePath));
    if (!tellsSizes || file == files.end()) return std::nullopt;
    return static_cast<std::int64_t>(file->second.size());
  }
  Status Retrieve(const std::u16string& remotePath, ByteSink& sink, Progress progress) override {
    const std::string path = Utf16ToUtf8(remotePath);
    calls.push_back("get " + path);
    if (!connected) return InstallerError(u"Nicht verbunden.");
    const auto file = files.find(path);
    if (file == files.end()) return InstallerError(u"550 " + remotePath + u": No such file.");
    const std::string& bytes = file->second;
    const std::size_t half = bytes.size() / 2;
    if (Status written = sink.Write(bytes.data(), half); !written) return written;
    if (cutAfterHalf == path) {
      progress(static_cast<std::int64_t>(half), bytes.size());
      if (onCut) onCut();
      return InstallerError(u"426 Verbindung unterbrochen.");
    }
    if (Status written = sink.Write(bytes.data() + half, bytes.size() - half); !written) {
      return written;
    }
    progress(static_cast<std::int64_t>(bytes.size()), bytes.size());
    if (onRetrieved) onRetrieved(path);
    return {};
  }
  Status Disconnect() override {
    if (!connected) return {};
    calls.push_back("disconnect");
    connected = false;
    if (disconnectError) return InstallerError(*disconnectError);
    return {};
  }

  // Remote path ("/name") -> content.
  std::map<std::string, std::string> files;
  std::optional<std::u16string> connectError;
  std::optional<std::u16string> changeDirError;
  std::optional<std::u16string> disconnectError;
  bool acceptsConnection = true;
  bool tellsSizes = true;
  // This file breaks off half-way, after `onCut` ran.
  std::string cutAfterHalf;
  std::function<void()> onCut;
  std::function<void(const std::string& path)> onRetrieved;

  bool connected = false;
  std::vector<std::string> calls;
};

}  // namespace vi
