// The FTP client and the system's network against the local test server, with its faults.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/error.h"
#include "core/ftp/ftp_client.h"
#include "core/text/convert.h"
#include "platform/network.h"
#include "unit/support/ftp_test_server.h"
#include "unit/support/results.h"
#include "unit/support/string_sink.h"

namespace vi {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

class FtpLoopback : public FtpServerTest {
 protected:
  // Short limits: a hang fails the test in seconds instead of minutes.
  FtpClient MakeClient(milliseconds idle = milliseconds(5000)) {
    return FtpClient(*network_, {.connectTimeout = milliseconds(5000), .idleTimeout = idle});
  }

  // The message of the failure that `action` returns; never with the password in it.
  std::string MessageOf(const std::function<Status()>& action) {
    const std::string message = Utf16ToUtf8(FailureOf(action()));
    EXPECT_EQ(message.find(Utf16ToUtf8(Password())), std::string::npos) << "password shown";
    return message;
  }

  std::unique_ptr<Network> network_ = MakeSystemNetwork();
};

TEST_F(FtpLoopback, DownloadsFilesByteForByte) {
  const FtpTestUser user = NewUser();
  const std::string program = PatternBytes(3 * 1024 * 1024 + 17, 1);
  user.AddFile("Veltrano.exe", program);
  user.AddFile("run Args.txt", "a\r\nb\nc\r");
  user.AddFile("empty.txt", "");

  FtpClient client = MakeClient();
  ExpectSuccess(client.Connect(EndpointFor(user)));  // after a multi-line greeting
  ExpectSuccess(client.ChangeDir(u"/"));
  ExpectSuccess(client.SetBinary());
  StringSink exe, text, empty;
  std::int64_t lastReceived = -1;
  ExpectSuccess(client.Retrieve(u"/Veltrano.exe", exe,
                                [&](std::int64_t received, std::optional<std::int64_t> size) {
                                  EXPECT_GT(received, lastReceived);
                                  EXPECT_EQ(size, static_cast<std::int64_t>(program.size()));
                                  lastReceived = received;
                                }));
  ExpectSuccess(client.Retrieve(u"/run Args.txt", text));
  ExpectSuccess(client.Retrieve(u"/empty.txt", empty));
  client.Disconnect();

  EXPECT_TRUE(exe.bytes == program) << "the program file differs";
  EXPECT_EQ(lastReceived, static_cast<std::int64_t>(program.size()));
  EXPECT_EQ(text.bytes, "a\r\nb\nc\r");
  EXPECT_EQ(empty.bytes, "");
  EXPECT_FALSE(client.Connected());
}

// Servers that answer unusually but correctly: refused EPSV with a 227 that names another host
// (127.0.0.2, where nothing listens), refused EPSV, multi-line login replies, a slow server.
class FtpLoopbackVariant : public FtpLoopback, public ::testing::WithParamInterface<const char*> {};

TEST_P(FtpLoopbackVariant, StillDeliversTheFile) {
  const FtpTestUser user = NewUser(GetParam());
  const std::string bytes = PatternBytes(100 * 1024, 2);
  user.AddFile("a.bin", bytes);
  user.AddFile("b.bin", "second");
  FtpClient client = MakeClient();
  ExpectSuccess(client.Connect(EndpointFor(user)));
  ExpectSuccess(client.SetBinary());
  StringSink first, second;
  ExpectSuccess(client.Retrieve(u"/a.bin", first));
  ExpectSuccess(client.Retrieve(u"/b.bin", second));
  EXPECT_TRUE(first.bytes == bytes);
  EXPECT_EQ(second.bytes, "second");
}

INSTANTIATE_TEST_SUITE_P(Servers, FtpLoopbackVariant,
                         ::testing::Values("pasv2", "noepsv", "multiline", "throttle"));

struct BrokenTransfer {
  const char* fault;
  const char* messagePart;
};

void PrintTo(const BrokenTransfer& broken, std::ostream* out) { *out << broken.fault; }

// Servers that deliver half of a 1 MiB file: the error names the bytes, and the session stays
// usable.
class FtpLoopbackBroken : public FtpLoopback,
                          public ::testing::WithParamInterface<BrokenTransfer> {};

TEST_P(FtpLoopbackBroken, IsReportedWithTheByteCounts) {
  const FtpTestUser user = NewUser(GetParam().fault);
  user.AddFile("a.bin", PatternBytes(1024 * 1024, 3));
  FtpClient client = MakeClient(milliseconds(1000));
  ExpectSuccess(client.Connect(EndpointFor(user)));
  ExpectSuccess(client.SetBinary());
  const auto start = Clock::now();
  StringSink sink;
  const std::string message = MessageOf([&] { return client.Retrieve(u"/a.bin", sink); });
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
  EXPECT_NE(message.find("/a.bin"), std::string::npos) << message;
  EXPECT_NE(message.find(GetParam().messagePart), std::string::npos) << message;
  EXPECT_EQ(sink.bytes.size(), 512u * 1024u);
  ASSERT_TRUE(client.Connected());
  ExpectSuccess(client.ChangeDir(u"/"));  // still in step with the server
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FtpLoopbackBroken,
    ::testing::Values(BrokenTransfer{"cut426", "abgebrochen nach 524288 von 1048576 Bytes"},
                      BrokenTransfer{"short226", "524288 Bytes empfangen, angekündigt waren"},
                      BrokenTransfer{"stall", "Zeitüberschreitung"}),
    [](const auto& info) { return std::string(info.param.fault); });

TEST_F(FtpLoopback, ReportsAMissingFileAndCarriesOn) {
  const FtpTestUser user = NewUser();
  user.AddFile("here.txt", "here");
  FtpClient client = MakeClient();
  ExpectSuccess(client.Connect(EndpointFor(user)));
  StringSink missing, here;
  const std::string message = MessageOf([&] { return client.Retrieve(u"/paneSet.txt", missing); });
  EXPECT_NE(message.find("Datei nicht gefunden: /paneSet.txt (550"), std::string::npos) << message;
  ExpectSuccess(client.Retrieve(u"/here.txt", here));
  EXPECT_EQ(here.bytes, "here");
}

TEST_F(FtpLoopback, SendsNoCommandHiddenInAPath) {
  const FtpTestUser user = NewUser();
  user.AddFile("a.txt", "a");
  FtpClient client = MakeClient();
  ExpectSuccess(client.Connect(EndpointFor(user)));
  StringSink sink;
  MessageOf([&] { return client.Retrieve(u"/a.txt\r\nRETR /a.txt", sink); });
  EXPECT_EQ(sink.bytes, "");
  ExpectSuccess(client.Retrieve(u"/a.txt", sink));  // no stray reply waits in the session
  EXPECT_EQ(sink.bytes, "a");
}

TEST_F(FtpLoopback, RefusedLoginLeavesTheClientDisconnected) {
  const FtpTestUser user = NewUser();
  FtpEndpoint wrongPassword = EndpointFor(user);
  wrongPassword.password = u"not-" + Password();
  FtpEndpoint unknownUser = EndpointFor(user);
  unknownUser.user += u"-unknown";
  for (const FtpEndpoint& endpoint : {wrongPassword, unknownUser}) {
    FtpClient client = MakeClient();
    const std::string message = MessageOf([&] { return client.Connect(endpoint); });
    EXPECT_NE(message.find("Anmeldung am FTP-Server abgelehnt (530"), std::string::npos) << message;
    EXPECT_EQ(message.find(Utf16ToUtf8(endpoint.password)), std::string::npos);
    EXPECT_FALSE(client.Connected());
  }
}

TEST_F(FtpLoopback, ReportsAnUnknownHost) {
  FtpClient client = MakeClient();
  const FtpEndpoint endpoint{u"no-such-host.invalid", port_, u"plain-x", Password()};
  const std::string message = MessageOf([&] { return client.Connect(endpoint); });
  EXPECT_EQ(message, "Rechner nicht gefunden: no-such-host.invalid");
  EXPECT_FALSE(client.Connected());
}

TEST_F(FtpLoopback, ReportsARefusedConnection) {
  FtpClient client = MakeClient();
  const FtpEndpoint endpoint{u"127.0.0.1", 1, u"plain-x", Password()};  // nothing listens there
  EXPECT_EQ(MessageOf([&] { return client.Connect(endpoint); }), "Verbindung abgelehnt.");
  EXPECT_FALSE(client.Connected());
}

TEST_F(FtpLoopback, StopsATransferWithinASecondOfCancelling) {
  const FtpTestUser user = NewUser("throttle");
  user.AddFile("big.bin", PatternBytes(16 * 1024 * 1024, 4));  // about a minute at its pace
  CancelToken cancel;
  FtpClient client(*network_, {.idleTimeout = milliseconds(5000), .cancel = &cancel});
  ExpectSuccess(client.Connect(EndpointFor(user)));
  ExpectSuccess(client.SetBinary());
  Clock::time_point cancelled;
  StringSink sink;
  std::thread stopper([&] {
    std::this_thread::sleep_for(milliseconds(700));
    cancelled = Clock::now();
    cancel.Cancel();
  });
  const std::string message = MessageOf([&] { return client.Retrieve(u"/big.bin", sink); });
  stopper.join();
  EXPECT_LT(Clock::now() - cancelled, milliseconds(1000));
  EXPECT_NE(message.find("Abgebrochen."), std::string::npos) << message;
  EXPECT_GT(sink.bytes.size(), 0u);
  EXPECT_FALSE(client.Connected());
}

}  // namespace
}  // namespace vi
