// Tunnels through an HTTP proxy: the CONNECT handshake against scripted proxies, and real ones
// through tinyproxy to the local FTP test server.

#include "core/net/http_proxy.h"

#include <gtest/gtest.h>

#include "core/ftp/ftp_client.h"
#include "core/net/network_error.h"
#include "core/trust/base64.h"
#include "platform/network.h"
#include "unit/support/ftp_test_server.h"
#include "unit/support/results.h"
#include "unit/support/scripted_proxy.h"
#include "unit/support/string_sink.h"
#include "unit/support/tinyproxy_test_server.h"

namespace vi {
namespace {

constexpr const char* kEstablished = "HTTP/1.1 200 Connection established\r\n\r\n";
constexpr const char* kWanted =
    "HTTP/1.0 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"x\"\r\n\r\n";
const ProxySettings kProxy{"proxy.test:3128", "anna", "pa55word", {}};

std::string Authorization(std::string_view credentials) {
  return "Proxy-Authorization: Basic " + EncodeBase64(credentials) + "\r\n";
}

Result<std::unique_ptr<TcpConnection>> Open(Network& network) {
  return network.Connect("ftp.example.test", 21, milliseconds(1000), nullptr);
}

TEST(ProxyTunnel, AsksForTheServerAndLeavesWhatFollowsTheAnswer) {
  ScriptedProxy proxy({std::string(kEstablished) + "220 Ready\r\n"});
  ProxyNetwork network(proxy, kProxy);
  std::unique_ptr<TcpConnection> tunnel = ValueOf(Open(network));
  ASSERT_TRUE(tunnel);
  EXPECT_EQ(proxy.dialled, std::vector<std::string>{"proxy.test:3128"});
  EXPECT_EQ(proxy.requests[0],
            "CONNECT ftp.example.test:21 HTTP/1.1\r\nHost: ftp.example.test:21\r\n\r\n");
  EXPECT_EQ(tunnel->PeerAddress(), "ftp.example.test");
  char greeting[32] = {};
  std::string received;
  while (received.size() < 11) {
    const std::size_t got = ValueOf(tunnel->Receive(greeting, sizeof greeting, milliseconds(100)));
    if (got == 0) break;
    received.append(greeting, got);
  }
  EXPECT_EQ(received, "220 Ready\r\n");
}

TEST(ProxyTunnel, AnswersA407WithTheCredentialsAndSendsThemWithEveryLaterTunnel) {
  ScriptedProxy proxy({kWanted, kEstablished, kEstablished});
  ProxyNetwork network(proxy, kProxy);
  EXPECT_TRUE(Open(network));
  EXPECT_TRUE(Open(network));
  ASSERT_EQ(proxy.requests.size(), 3u);
  EXPECT_EQ(proxy.requests[0].find("Proxy-Authorization"), std::string::npos);
  EXPECT_NE(proxy.requests[1].find(Authorization("anna:pa55word")), std::string::npos);
  EXPECT_NE(proxy.requests[2].find(Authorization("anna:pa55word")), std::string::npos);
}

TEST(ProxyTunnel, RefusedOrMissingCredentialsFailWithTheProxysAnswerUnattended) {
  struct Case {
    ProxySettings settings;
    std::u16string message;
    std::size_t requests;
  };
  const Case cases[] = {
      // The given credentials are tried once, and refused.
      {kProxy, u"Proxy: HTTP/1.0 401 Unauthorized", 2},
      // Without credentials there is nothing to try.
      {{"proxy.test:3128", {}, {}, {}}, u"Proxy: HTTP/1.0 407 Proxy Authentication Required", 1},
  };
  for (const Case& c : cases) {
    ScriptedProxy proxy({kWanted, "HTTP/1.0 401 Unauthorized\r\n\r\n"});
    ProxyNetwork network(proxy, c.settings);
    const Result<std::unique_ptr<TcpConnection>> tunnel = Open(network);
    ASSERT_FALSE(tunnel);
    const std::u16string message = tunnel.error().message();
    EXPECT_EQ(message, c.message) << Utf16ToUtf8(message);
    EXPECT_EQ(proxy.requests.size(), c.requests);
    EXPECT_EQ(message.find(u"pa55word"), std::u16string::npos);
    EXPECT_EQ(FaultOf(tunnel.error()), FtpFault::Permanent) << "a refusal is not tried again";
  }
}

TEST(ProxyTunnel, AsksTheUserWhenTheCredentialsAreRefusedAndStopsWhenTheyDecline) {
  ScriptedProxy proxy({kWanted, "HTTP/1.0 401 Unauthorized\r\n\r\n", kEstablished, kWanted});
  std::vector<std::u16string> asked;
  int answers = 1;
  const auto ask = [&](std::u16string_view answer, std::string& user, std::string& password) {
    asked.emplace_back(answer);
    EXPECT_EQ(user, "anna");
    password = "right";
    return answers-- > 0;
  };
  const ProxyLogin login = ask;
  ProxyNetwork network(proxy, kProxy, &login);
  EXPECT_TRUE(Open(network));
  ASSERT_EQ(asked, std::vector<std::u16string>{u"Proxy: HTTP/1.0 401 Unauthorized"});
  EXPECT_NE(proxy.requests[2].find(Authorization("anna:right")), std::string::npos);
  // The proxy asks again later, and the user says no this time.
  const Result<std::unique_ptr<TcpConnection>> declined = Open(network);
  ASSERT_FALSE(declined);
  EXPECT_EQ(declined.error().netFailure(), NetFailure::Cancelled);
}

TEST(ProxyTunnel, OtherAnswersFailSoThatTheyMayBeTriedAgain) {
  struct Case {
    std::string answer;
    std::u16string message;
    NetFailure failure;
  };
  const Case cases[] = {
      {"HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n", u"Proxy: HTTP/1.1 502 Bad Gateway",
       NetFailure::Refused},
      {"HTTP/1.1 500 Unable to connect\r\n\r\n", u"Proxy: HTTP/1.1 500 Unable to connect",
       NetFailure::Refused},
      // No HTTP, no end of the head, no status code, a head without end.
      {"SSH-2.0-OpenSSH\r\n\r\n", u"Proxy: SSH-2.0-OpenSSH", NetFailure::Refused},
      {"HTTP/1.1 200 OK\r\n", u"Proxy: HTTP/1.1 200 OK", NetFailure::Refused},
      {"HTTP/1.1 2x0 Odd\r\n\r\n", u"Proxy: HTTP/1.1 2x0 Odd", NetFailure::Refused},
      {"HTTP/1.1 200 " + std::string(9000, 'a') + "\r\n\r\n", u"", NetFailure::Refused},
  };
  for (const Case& c : cases) {
    ScriptedProxy proxy({c.answer});
    ProxyNetwork network(proxy, kProxy);
    const Result<std::unique_ptr<TcpConnection>> tunnel = Open(network);
    ASSERT_FALSE(tunnel) << c.answer;
    if (!c.message.empty()) {
      EXPECT_EQ(tunnel.error().message(), c.message);
    }
    EXPECT_EQ(tunnel.error().netFailure(), c.failure) << c.answer.substr(0, 30);
  }
}

TEST(ProxyTunnel, BypassedHostsAndNoProxyGoDirectly) {
  ScriptedProxy direct({""});
  ProxyNetwork network(direct, {kProxy.address, "", "", "*.example.test"});
  EXPECT_TRUE(Open(network));
  EXPECT_EQ(direct.dialled, std::vector<std::string>{"ftp.example.test:21"});
  EXPECT_EQ(direct.requests[0], "");
  ScriptedProxy none({""});
  ProxyNetwork plain(none, {});
  EXPECT_TRUE(Open(plain));
  EXPECT_EQ(none.dialled, std::vector<std::string>{"ftp.example.test:21"});
}

// Through tinyproxy to the local FTP test server.
class TinyproxyTunnel : public FtpServerTest {
 protected:
  void SetUp() override {
    FtpServerTest::SetUp();
    if (!proxy.skipReason.empty()) GTEST_SKIP() << proxy.skipReason;
  }
  ProxySettings Settings(std::string user, std::string password) const {
    return {"127.0.0.1:" + std::to_string(proxy.port), std::move(user), std::move(password), {}};
  }

  TinyproxyTestServer proxy = FindTinyproxy();
  std::unique_ptr<Network> system = MakeSystemNetwork();
};

TEST_F(TinyproxyTunnel, FetchesAFileThroughTunnelsForControlAndData) {
  const FtpTestUser user = NewUser();
  user.AddFile("a.bin", "through the proxy");
  ProxyNetwork network(*system, Settings(proxy.user, proxy.password));
  FtpClient client(network,
                   {.connectTimeout = milliseconds(5000), .idleTimeout = milliseconds(5000)});
  ExpectSuccess(client.Connect(EndpointFor(user)));
  ExpectSuccess(client.SetBinary());
  StringSink sink;
  ExpectSuccess(client.Retrieve(u"/a.bin", sink));
  ExpectSuccess(client.Quit());
  EXPECT_EQ(sink.bytes, "through the proxy");
  const std::string log = proxy.LogText();
  EXPECT_NE(log.find("CONNECT 127.0.0.1:" + std::to_string(port_)), std::string::npos) << log;
  EXPECT_EQ(log.find(proxy.password), std::string::npos);
}

TEST_F(TinyproxyTunnel, WrongCredentialsFailWithTheProxysAnswer) {
  ProxyNetwork network(*system, Settings(proxy.user, "wrong-" + proxy.password));
  FtpClient client(network,
                   {.connectTimeout = milliseconds(5000), .idleTimeout = milliseconds(5000)});
  const std::u16string message = FailureOf(client.Connect(EndpointFor(NewUser())));
  EXPECT_NE(message.find(u"Proxy: HTTP/1."), std::u16string::npos) << Utf16ToUtf8(message);
  EXPECT_NE(message.find(u" 401 "), std::u16string::npos) << Utf16ToUtf8(message);
  EXPECT_EQ(message.find(Utf8ToUtf16(proxy.password)), std::u16string::npos);
}

}  // namespace
}  // namespace vi
