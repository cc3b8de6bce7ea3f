#pragma once
// A network whose first connection plays an FTP server's control connection from a script
// (what the server says, what the client must send) and whose later connections deliver
// prepared data. It records what the client sent and dialled, and how many connections are open.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/net/network_error.h"
#include "core/net/tcp_connection.h"

namespace vi {

struct ScriptLine {
  bool fromClient;
  std::string text;  // without the line end
};
inline ScriptLine C(std::string command) { return {true, std::move(command)}; }
inline ScriptLine S(std::string reply) { return {false, std::move(reply)}; }

struct DataScript {
  enum class End { Close, Reset, Stall };
  std::string bytes;
  End end = End::Close;
};

class ScriptedNetwork : public Network {
 public:
  // The numeric address the control connection reports for the server.
  static constexpr const char* kServerAddress = "192.0.2.10";

  ScriptedNetwork(std::vector<ScriptLine> control, std::vector<DataScript> data = {})
      : script_(std::move(control)), data_(data.begin(), data.end()) {}

  Result<std::unique_ptr<TcpConnection>> Connect(std::string_view host, std::uint16_t port,
                                                 milliseconds timeout,
                                                 const CancelToken* cancel) override;

  // True when the client went through every line of the script.
  bool ScriptDone() const { return position_ == script_.size(); }

  std::vector<std::string> sent;                               // command lines
  std::vector<std::pair<std::string, std::uint16_t>> dialled;  // host and port of each connect
  int open = 0;                                                // connections not yet closed
  std::optional<InstallerError> connectFailure;  // what the first connect fails with, if anything
  std::size_t controlChunk = 1 << 20;            // most bytes one control Receive gives
  std::size_t dataChunk = 1 << 20;               // most bytes one data Receive gives
  milliseconds dataDelay{0};                     // how long each data Receive takes
  milliseconds controlDelay{0};                  // how long each control Receive takes
  std::string peerAddress = kServerAddress;      // what the control connection reports

 private:
  friend class ScriptedControl;
  std::vector<ScriptLine> script_;
  std::size_t position_ = 0;
  std::deque<DataScript> data_;
};

}  // namespace vi
