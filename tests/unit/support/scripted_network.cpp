/*
 * Plays an FTP conversation without sockets. The control connection moves one position through the
 * script, held by the network: SendAll steps over a client line when the command equals it, and
 * Receive steps over server lines and hands out their text. Each later connection takes the next
 * prepared data script and delivers its bytes, then its ending. The connections refer back to the
 * network, so it must outlive them.
 */
#include "unit/support/scripted_network.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>

namespace vi {

// Counts itself among the network's open connections while it lives.
class ScriptedConnectionBase : public TcpConnection {
 public:
  ScriptedConnectionBase(int& open, const CancelToken* cancel) : open_(open), cancel_(cancel) {
    ++open_;
  }
  ~ScriptedConnectionBase() override { --open_; }

 protected:
  // A null token means the connection cannot be cancelled.
  bool Cancelled() const { return cancel_ != nullptr && cancel_->Cancelled(); }
  // Takes from the front and keeps the rest for the next call: of "220 Hi\r\n" a capacity of 5
  // gives "220 H" and leaves "i\r\n".
  static std::size_t Give(std::string& pending, char* buffer, std::size_t capacity) {
    const std::size_t size = std::min(capacity, pending.size());
    std::memcpy(buffer, pending.data(), size);
    pending.erase(0, size);
    return size;
  }

 private:
  int& open_;
  const CancelToken* cancel_;
};

// Stands in `vi` itself, not in an unnamed namespace, because the network's friend declaration
// names it there to open the script and position.
class ScriptedControl : public ScriptedConnectionBase {
 public:
  ScriptedControl(ScriptedNetwork& network, const CancelToken* cancel)
      : ScriptedConnectionBase(network.open, cancel), network_(network) {}

  Status SendAll(std::string_view bytes, milliseconds) override {
    if (Cancelled()) return NetworkError::Cancelled();
    // One call must carry one whole command; a command split over two sends fails the test. The
    // client still sees success, while neither `sent` nor the position changes.
    if (bytes.size() < 2 || bytes.substr(bytes.size() - 2) != "\r\n") {
      ADD_FAILURE() << "no line end: " << bytes;
      return {};
    }
    const std::string line(bytes.substr(0, bytes.size() - 2));
    if (line.find_first_of("\r\n") != std::string::npos) {
      ADD_FAILURE() << "two lines in one command: " << line;
      return {};
    }
    network_.sent.push_back(line);
    auto& script = network_.script_;
    auto& position = network_.position_;
    // Even the right command is refused while a server line stands before it, so the client has to
    // receive each reply line before it sends on.
    if (position < script.size() && script[position].fromClient && script[position].text == line) {
      ++position;
      return {};
    }
    ADD_FAILURE() << "unexpected command: " << line << "; the script expects: "
                  << (position < script.size() ? script[position].text : "nothing");
    return NetworkError::Reset();
  }

  Result<std::size_t> Receive(char* buffer, std::size_t capacity, milliseconds idle) override {
    if (Cancelled()) return NetworkError::Cancelled();
    auto& script = network_.script_;
    auto& position = network_.position_;
    // Takes at most one server line, since `pending_` is no longer empty after it. Two reply lines
    // in a row therefore need at least two receives.
    for (; pending_.empty() && position < script.size() && !script[position].fromClient;
         ++position) {
      pending_ += script[position].text + "\r\n";
    }
    if (pending_.empty()) {
      if (position == script.size()) return 0;  // the script is over: the server hangs up
      return NetworkError::IdleTimeout(idle);   // the server waits for a command
    }
    // The line stays in `pending_`, so a later call with a longer idle time still gets it. A delay
    // of 50 ms against an idle limit of 20 ms times out after 20.
    if (network_.controlDelay > idle) {
      std::this_thread::sleep_for(idle);
      return NetworkError::IdleTimeout(idle);
    }
    std::this_thread::sleep_for(network_.controlDelay);
    return Give(pending_, buffer, std::min(capacity, network_.controlChunk));
  }

  std::string PeerAddress() const override { return network_.peerAddress; }

 private:
  ScriptedNetwork& network_;
  std::string pending_;
};

class ScriptedData : public ScriptedConnectionBase {
 public:
  ScriptedData(ScriptedNetwork& network, DataScript script, const CancelToken* cancel)
      : ScriptedConnectionBase(network.open, cancel),
        network_(network),
        script_(std::move(script)) {}

  Status SendAll(std::string_view, milliseconds) override {
    ADD_FAILURE() << "sent on data";
    return {};
  }

  Result<std::size_t> Receive(char* buffer, std::size_t capacity, milliseconds idle) override {
    if (Cancelled()) return NetworkError::Cancelled();
    // This delay is not measured against `idle`; a timeout on data comes from End::Stall, without
    // waiting.
    std::this_thread::sleep_for(network_.dataDelay);
    if (!script_.bytes.empty()) {
      return Give(script_.bytes, buffer, std::min(capacity, network_.dataChunk));
    }
    // The ending shows only once the bytes are used up: 10 bytes with a `dataChunk` of 4 arrive as
    // 4, 4 and 2, and the next call meets the ending.
    switch (script_.end) {
      case DataScript::End::Reset:
        return NetworkError::Reset();
      case DataScript::End::Stall:
        return NetworkError::IdleTimeout(idle);
      case DataScript::End::Close:
        break;
    }
    return std::size_t{0};
  }

  std::string PeerAddress() const override { return ScriptedNetwork::kServerAddress; }

 private:
  ScriptedNetwork& network_;
  DataScript script_;
};

Result<std::unique_ptr<TcpConnection>> ScriptedNetwork::Connect(std::string_view host,
                                                                std::uint16_t port, milliseconds,
                                                                const CancelToken* cancel) {
  // Noted before the outcome is known, so failed attempts count too. After a `connectFailure` the
  // next connect is already treated as a data connection.
  dialled.emplace_back(host, port);
  if (dialled.size() == 1) {
    if (connectFailure) return *connectFailure;
    return std::make_unique<ScriptedControl>(*this, cancel);
  }
  if (data_.empty()) return NetworkError::Refused();
  // Moved out first, because pop_front destroys the element.
  DataScript next = std::move(data_.front());
  data_.pop_front();
  return std::make_unique<ScriptedData>(*this, std::move(next), cancel);
}

}  // namespace vi
