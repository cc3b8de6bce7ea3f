// A whole FTP session against a server whose every byte the fuzzer chooses: replies cut into
// pieces, files on data connections, refused connects, resets and silence. Whatever the server
// does, each command is one line without CR, LF or NUL inside, the password goes nowhere but its
// PASS command, data connections go to the server's own address, a file counts as received only
// with exactly the bytes that came, and no connection stays open.

#include <cstring>
#include <memory>
#include <string>

#include "core/error.h"
#include "core/ftp/ftp_client.h"
#include "core/net/network_error.h"
#include "core/text/convert.h"
#include "fuzz/fuzz_support.h"
#include "unit/support/string_sink.h"

namespace vi {
namespace {

// The name and the address differ so that Connect can tell a dial to the endpoint from one for
// data.
constexpr const char* kHost = "ftp.example.test";
constexpr const char* kServerAddress = "192.0.2.10";

// The connections it hands out draw from the same fuzzer input and update its members by
// reference, so it has to outlive them.
class FuzzedNetwork : public Network {
 public:
  FuzzedNetwork(FuzzedDataProvider& input, std::string password)
      : input_(input), password_(std::move(password)) {}

  Result<std::unique_ptr<TcpConnection>> Connect(std::string_view host, std::uint16_t port,
                                                 milliseconds, const CancelToken*) override;

  FuzzedDataProvider& input_;
  const std::string password_;
  std::string dataBytes;  // everything the data connections delivered
  // Live FuzzedConnection objects: the constructor adds one and the destructor takes it away.
  int open = 0;

 private:
  bool controlDialled_ = false;
};

class FuzzedConnection : public TcpConnection {
 public:
  FuzzedConnection(FuzzedNetwork& network, bool control) : network_(network), control_(control) {
    ++network_.open;
  }
  ~FuzzedConnection() override { --network_.open; }

  Status SendAll(std::string_view bytes, milliseconds) override {
    Require(control_, "nothing is sent on a data connection");
    Require(bytes.size() >= 2 && bytes.ends_with("\r\n"), "a command ends with CR LF");
    const std::string_view line = bytes.substr(0, bytes.size() - 2);
    // The length 3 is needed because a view built from the bare literal would end before its NUL.
    Require(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos,
            "a command holds no CR, LF or NUL");
    // Comparing the whole line exempts just the exact PASS command; the same password inside
    // another line fails.
    Require(line == "PASS " + network_.password_ ||
                line.find(network_.password_) == std::string_view::npos,
            "the password goes only into its PASS command");
    // One value in 32 resets the connection. Once the input is used up the draw gives its minimum,
    // 0, so later sends fail too.
    if (network_.input_.ConsumeIntegralInRange(0, 31) == 0) return NetworkError::Reset();
    return {};
  }

  Result<std::size_t> Receive(char* buffer, std::size_t capacity, milliseconds idle) override {
    FuzzedDataProvider& input = network_.input_;
    // Without this test an exhausted input would draw 0 below and report an idle timeout instead
    // of zero bytes.
    if (input.remaining_bytes() == 0) return std::size_t{0};
    switch (input.ConsumeIntegralInRange(0, 15)) {
      case 0:
        return NetworkError::IdleTimeout(idle);
      case 1:
        return NetworkError::Reset();
      case 2:
        return std::size_t{0};
      default:
        break;
    }
    // At most `capacity` bytes come back, so the copy fits the caller's buffer; an empty piece
    // returns 0, as case 2 does.
    const std::string piece = input.ConsumeRandomLengthString(capacity);
    std::memcpy(buffer, piece.data(), piece.size());
    if (!control_) network_.dataBytes += piece;
    return piece.size();
  }

  std::string PeerAddress() const override { return kServerAddress; }

 private:
  FuzzedNetwork& network_;
  const bool control_;
};

Result<std::unique_ptr<TcpConnection>> FuzzedNetwork::Connect(std::string_view host,
                                                              std::uint16_t port, milliseconds,
                                                              const CancelToken*) {
  // The first dial is taken as control whatever its host, so a wrong first host fails the check
  // below. A later dial to kHost counts as control as well: with port 50000 it fails on the port.
  const bool control = !controlDialled_ || host == kHost;
  if (control) {
    Require(host == kHost && port == 2121, "the control connection goes to the endpoint");
    controlDialled_ = true;
  } else {
    Require(host == kServerAddress, "data connections go to the server's own address");
    Require(port != 0, "data connections never go to port 0");
  }
  if (input_.ConsumeIntegralInRange(0, 15) == 0) return NetworkError::Refused();
  return std::make_unique<FuzzedConnection>(*this, control);
}

// A user name or path: mostly plain, sometimes holding a line end or a NUL.
std::u16string FuzzedArgument(FuzzedDataProvider& input, std::u16string plain) {
  // Seven values in eight keep the plain text. With no input left the draws give their minimum, so
  // "/" becomes a CR followed by "/".
  if (input.ConsumeIntegralInRange(0, 7) != 0) return plain;
  const char16_t unwanted = input.PickValueInArray({u'\r', u'\n', u'\0'});
  plain.insert(input.ConsumeIntegralInRange<std::size_t>(0, plain.size()), 1, unwanted);
  return plain;
}

void CheckMessage(const InstallerError& error, const FuzzedNetwork& network) {
  // Not even when the server quotes it back, split by control characters a message leaves out.
  Require(Utf16ToUtf8(error.message()).find(network.password_) == std::string::npos,
          "the password appears in no message");
}

Status Retrieve(FtpClient& client, FuzzedNetwork& network, FuzzedDataProvider& input) {
  StringSink sink;
  std::int64_t reported = 0;
  // dataBytes grows over the whole session. If the first file brought 10 bytes and the second 5,
  // the mark is 10 and the comparison covers just those 5.
  const std::size_t dataBefore = network.dataBytes.size();
  Status retrieved = client.Retrieve(FuzzedArgument(input, u"/Veltrano.exe"), sink,
                                     [&](std::int64_t received, std::optional<std::int64_t>) {
                                       // Strict growth from 0 rules out a report of 0 bytes, so an
                                       // empty file has to finish without a report.
                                       Require(received > reported, "progress only grows");
                                       reported = received;
                                     });
  if (!retrieved) return retrieved;
  Require(sink.bytes == network.dataBytes.substr(dataBefore),
          "a completed file holds exactly the bytes that came");
  Require(reported == static_cast<std::int64_t>(sink.bytes.size()), "progress ends at the size");
  return {};
}

}  // namespace
}  // namespace vi

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vi;
  FuzzedDataProvider input(data, size);
  // The prefix keeps the password searchable: a bare "0" could turn up in an ordinary port number
  // or reply and fail the checks by chance.
  const std::string password = "pw-" + std::to_string(input.ConsumeIntegral<std::uint32_t>());
  FuzzedNetwork network(input, password);
  {
    FtpClient client(network);
    const FtpEndpoint endpoint{Utf8ToUtf16(kHost), 2121, FuzzedArgument(input, u"files"),
                               FuzzedArgument(input, Utf8ToUtf16(password))};
    const std::function<Status()> steps[] = {
        [&] { return client.Connect(endpoint); },
        [&] { return client.ChangeDir(FuzzedArgument(input, u"/")); },
        [&] { return client.SetBinary(); },
        [&] { return Retrieve(client, network, input); },
        [&] { return Retrieve(client, network, input); },
    };
    for (const auto& step : steps) {
      // A failed step does not end the session while the client is still connected, so a refused
      // ChangeDir can be followed by SetBinary and both transfers.
      if (const Status done = step(); !done) {
        CheckMessage(done.error(), network);
        if (!client.Connected()) break;
      }
    }
    client.Disconnect();
    Require(!client.Connected(), "a disconnected client is not connected");
    // Checked while the client still exists, so that its destructor cannot close a leftover
    // connection first and hide it.
    Require(network.open == 0, "no connection stays open after the session");
  }
  return 0;
}
