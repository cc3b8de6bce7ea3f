#pragma once
// A proxy that answers each connection with the next of its answers, a few bytes at a time, and
// refuses connections once they are used up. It records where each connection was dialled and
// what it was sent.

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/net/host_port.h"
#include "core/net/network_error.h"
#include "core/net/tcp_connection.h"
#include "core/text/convert.h"

namespace vi {

class ScriptedProxy : public Network {
 public:
  explicit ScriptedProxy(std::vector<std::string> answers)
      : answers_(answers.begin(), answers.end()) {}

  Result<std::unique_ptr<TcpConnection>> Connect(std::string_view host, std::uint16_t port,
                                                 milliseconds, const CancelToken*) override {
    dialled.push_back(Utf16ToUtf8(Joined(host, port)));
    requests.emplace_back();
    if (answers_.empty()) return NetworkError::Refused();
    auto link = std::make_unique<Link>(*this, requests.size() - 1, answers_.front());
    answers_.pop_front();
    return std::unique_ptr<TcpConnection>(std::move(link));
  }

  std::vector<std::string> dialled;
  std::vector<std::string> requests;  // what each connection was sent

 private:
  class Link : public TcpConnection {
   public:
    Link(ScriptedProxy& proxy, std::size_t index, std::string answer)
        : proxy_(proxy), index_(index), answer_(std::move(answer)) {}
    Status SendAll(std::string_view bytes, milliseconds) override {
      proxy_.requests[index_] += bytes;
      return {};
    }
    Result<std::size_t> Receive(char* buffer, std::size_t capacity, milliseconds) override {
      const std::size_t count = std::min({capacity, answer_.size() - at_, std::size_t{7}});
      answer_.copy(buffer, count, at_);
      at_ += count;
      return count;
    }
    std::string PeerAddress() const override { return "10.9.9.9"; }

   private:
    ScriptedProxy& proxy_;
    std::size_t index_;
    std::string answer_;
    std::size_t at_ = 0;
  };
  std::deque<std::string> answers_;
};

}  // namespace vi
