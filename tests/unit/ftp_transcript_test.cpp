// The FTP client against scripted servers: what the server says, and what the client must send.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "core/error.h"
#include "core/ftp/ftp_client.h"
#include "core/text/convert.h"
#include "unit/support/results.h"
#include "unit/support/scripted_network.h"
#include "unit/support/string_sink.h"

namespace vi {
namespace {

const FtpEndpoint kEndpoint{u"ftp.example.test", 2121, u"anna", u"s3cret"};

std::vector<ScriptLine> LoggedIn(std::vector<ScriptLine> rest) {
  std::vector<ScriptLine> lines = {S("220 Ready"), C("USER anna"), S("331 Password please"),
                                   C("PASS s3cret"), S("230 Welcome")};
  lines.insert(lines.end(), rest.begin(), rest.end());
  return lines;
}

// The message of the failure that `action` returns; fails the test when none comes.
std::string MessageOf(const std::function<Status()>& action) {
  const std::string message = Utf16ToUtf8(FailureOf(action()));
  EXPECT_EQ(message.find("s3cret"), std::string::npos) << "password in: " << message;
  return message;
}

TEST(FtpTranscript, DownloadsOverExtendedPassiveAfterAskingTheSize) {
  ScriptedNetwork network(
      LoggedIn({C("CWD /"), S("250 Okay"), C("TYPE I"), S("200 Binary"), C("SIZE /a.bin"),
                S("213 10"), C("EPSV"), S("229 Entering Extended Passive Mode (|||5001|)"),
                C("RETR /a.bin"), S("150 Here it comes"), S("226 Done"), C("QUIT"), S("221 Bye")}),
      {{"0123456789"}});
  network.dataChunk = 4;
  FtpClient client(network);
  ExpectSuccess(client.Connect(kEndpoint));
  EXPECT_TRUE(client.Connected());
  ExpectSuccess(client.ChangeDir(u"/"));
  ExpectSuccess(client.SetBinary());
  StringSink sink;
  std::vector<std::int64_t> progress;
  ExpectSuccess(client.Retrieve(u"/a.bin", sink,
                                [&](std::int64_t received, std::optional<std::int64_t> size) {
                                  EXPECT_EQ(size, 10);
                                  progress.push_back(received);
                                }));
  EXPECT_EQ(sink.bytes, "0123456789");
  EXPECT_EQ(progress, (std::vector<std::int64_t>{4, 8, 10}));
  client.Disconnect();

  EXPECT_FALSE(client.Connected());
  EXPECT_TRUE(network.ScriptDone());
  EXPECT_EQ(network.open, 0);
  ASSERT_EQ(network.dialled.size(), 2u);
  EXPECT_EQ(network.dialled[0],
            std::make_pair(std::string("ftp.example.test"), std::uint16_t{2121}));
  EXPECT_EQ(network.dialled[1],
            std::make_pair(std::string(ScriptedNetwork::kServerAddress), std::uint16_t{5001}));
}

TEST(FtpTranscript, FallsBackToPassiveOnceAndIgnoresTheAddressItNames) {
  ScriptedNetwork network(
      LoggedIn({C("SIZE /a"), S("213 1"), C("EPSV"), S("500 Unknown command"), C("PASV"),
                S("227 Entering Passive Mode (10,1,2,3,19,137)"), C("RETR /a"), S("150 Go"),
                S("226 Done"), C("SIZE /b"), S("213 1"), C("PASV"),
                S("227 Entering Passive Mode (10,1,2,3,19,138)"), C("RETR /b"), S("150 Go"),
                S("226 Done")}),
      {{"a"}, {"b"}});
  FtpClient client(network);
  ExpectSuccess(client.Connect(kEndpoint));
  StringSink sink;
  ExpectSuccess(client.Retrieve(u"/a", sink));
  ExpectSuccess(client.Retrieve(u"/b", sink));
  EXPECT_EQ(sink.bytes, "ab");
  EXPECT_TRUE(network.ScriptDone());
  ASSERT_EQ(network.dialled.size(), 3u);
  EXPECT_EQ(network.dialled[1].first, ScriptedNetwork::kServerAddress);
  EXPECT_EQ(network.dialled[1].second, 19 * 256 + 137);
  EXPECT_EQ(network.dialled[2].second, 19 * 256 + 138);
}

TEST(FtpTranscript, ReadsMultiLineRepliesArrivingByteByByte) {
  ScriptedNetwork network({S("120 Ready in a moment"), S("220-Hello"), S("220-x"), S(" 220 padded"),
                           S("220 "), C("USER anna"), S("331-Password"), S("230 not the end"),
                           S("331 please"), C("PASS s3cret"), S("230-Welcome"), S(" 230 padded"),
                           S("2300"), S("230 In")});
  network.controlChunk = 1;
  FtpClient client(network);
  ExpectSuccess(client.Connect(kEndpoint));
  EXPECT_TRUE(client.Connected());
  EXPECT_TRUE(network.ScriptDone());
}

TEST(FtpTranscript, WithoutASizeTheServersConfirmationCounts) {
  ScriptedNetwork network(LoggedIn({C("SIZE /a"), S("502 Not implemented"), C("EPSV"),
                                    S("229 (|||5001|)"), C("RETR /a"), S("150 Go"), S("226 Done")}),
                          {{"abc"}});
  FtpClient client(network);
  ExpectSuccess(client.Connect(kEndpoint));
  StringSink sink;
  std::optional<std::int64_t> announced = 0;
  ExpectSuccess(client.Retrieve(
      u"/a", sink, [&](std::int64_t, std::optional<std::int64_t> size) { announced = size; }));
  EXPECT_EQ(sink.bytes, "abc");
  EXPECT_EQ(announced, std::nullopt);
}

struct FailureCase {
  const char* name;
  std::vector<ScriptLine> afterLogin;
  std::vector<DataScript> data;
  std::function<Status(FtpClient&)> action;
  std::vector<std::string> messageParts;
  bool staysConnected;
};

Status Fetch(FtpClient& client) {
  StringSink sink;
  return client.Retrieve(u"/a.bin", sink);
}

std::vector<ScriptLine> StartFetch(std::string size, std::string retrReply) {
  return {C("SIZE /a.bin"),    S(std::move(size)), C("EPSV"),
          S("229 (|||5001|)"), C("RETR /a.bin"),   S(std::move(retrReply))};
}

std::vector<ScriptLine> Then(std::vector<ScriptLine> lines, std::vector<ScriptLine> more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

const DataScript kHalf{"01234"};

const std::vector<FailureCase> kFailures = {
    {"missing file",
     StartFetch("550 No such file", "550 No such file"),
     {kHalf},
     Fetch,
     {"Datei nicht gefunden: /a.bin", "550 No such file"},
     true},
    {"refused file",
     StartFetch("213 10", "451 Try later"),
     {kHalf},
     Fetch,
     {"verweigert die Datei /a.bin", "451 Try later"},
     true},
    {"cut off with 426",
     Then(StartFetch("213 10", "150 Go"), {S("426 Aborted")}),
     {kHalf},
     Fetch,
     {"/a.bin abgebrochen nach 5 von 10 Bytes", "426 Aborted"},
     true},
    {"short with 226",
     Then(StartFetch("213 10", "150 Go"), {S("226 Done")}),
     {kHalf},
     Fetch,
     {"/a.bin unvollständig: 5 Bytes empfangen, angekündigt waren 10"},
     true},
    {"longer than announced",
     Then(StartFetch("213 3", "150 Go"), {S("226 Done")}),
     {kHalf},
     Fetch,
     {"/a.bin fehlerhaft: mehr als die angekündigten 3 Bytes"},
     true},
    {"stall, then the server notices",
     Then(StartFetch("213 10", "150 Go"), {S("426 Connection closed")}),
     {{"01234", DataScript::End::Stall}},
     Fetch,
     {"abgebrochen nach 5 von 10 Bytes", "Zeitüberschreitung"},
     true},
    {"stall, and the server is gone",
     StartFetch("213 10", "150 Go"),
     {{"01234", DataScript::End::Stall}},
     Fetch,
     {"Zeitüberschreitung"},
     false},
    {"reset mid-file",
     Then(StartFetch("213 10", "125 Go"), {S("426 Aborted")}),
     {{"01234", DataScript::End::Reset}},
     Fetch,
     {"abgebrochen nach 5 von 10", "getrennt"},
     true},
    {"no preliminary reply",
     StartFetch("213 10", "226 Done"),
     {kHalf},
     Fetch,
     {"Unerwartete Antwort", "226 Done"},
     false},
    {"unexpected final reply",
     Then(StartFetch("213 5", "150 Go"), {S("200 What")}),
     {kHalf},
     Fetch,
     {"Unerwartete Antwort", "200 What"},
     false},
    {"malformed extended passive reply",
     {C("SIZE /a.bin"), S("213 1"), C("EPSV"), S("229 (|||x|)")},
     {},
     Fetch,
     {"Unerwartete Antwort", "229 (|||x|)"},
     false},
    {"data connection refused by the server",
     {C("SIZE /a.bin"), S("213 1"), C("EPSV"), S("425 Cannot open")},
     {},
     Fetch,
     {"verweigert die Datenverbindung", "425 Cannot open"},
     true},
    {"data connection cannot be opened",
     {C("SIZE /a.bin"), S("213 1"), C("EPSV"), S("229 (|||5001|)")},
     {},
     Fetch,
     {"Keine Datenverbindung", "Verbindung abgelehnt."},
     true},
    {"server closes the session",
     {C("SIZE /a.bin"), S("421 Shutting down")},
     {},
     Fetch,
     {"421 Shutting down"},
     false},
    {"server hangs up", {C("SIZE /a.bin")}, {}, Fetch, {"hat die Verbindung beendet"}, false},
    {"garbage reply",
     {C("SIZE /a.bin"), S("hello")},
     {},
     Fetch,
     {"Ungültige Antwort", "hello"},
     false},
    {"size beyond any file",
     {C("SIZE /a.bin"), S("213 2199023255552")},
     {},
     Fetch,
     {"Unerwartete Antwort", "213 2199023255552"},
     false},
    {"size of more digits than any number holds",
     {C("SIZE /a.bin"), S("213 000000000000000000000000000001099511627777")},
     {},
     Fetch,
     {"Unerwartete Antwort"},
     false},
    {"largest size still taken",
     Then(StartFetch("213 1099511627776", "150 Go"), {S("226 Done")}),
     {kHalf},
     Fetch,
     {"5 Bytes empfangen, angekündigt waren 1099511627776"},
     true},
    {"directory refused",
     {C("CWD /x"), S("550 No such directory")},
     {},
     [](FtpClient& client) { return client.ChangeDir(u"/x"); },
     {"Wechsel in das Verzeichnis /x abgelehnt", "550 No such directory"},
     true},
    {"binary refused",
     {C("TYPE I"), S("504 Not here")},
     {},
     [](FtpClient& client) { return client.SetBinary(); },
     {"Binäre Übertragung abgelehnt", "504"},
     true},
};

void PrintTo(const FailureCase& failure, std::ostream* out) { *out << failure.name; }

class FtpFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FtpFailure, ReportsItAndClosesWhatItMust) {
  const FailureCase& failure = GetParam();
  ScriptedNetwork network(LoggedIn(failure.afterLogin), failure.data);
  FtpClient client(network);
  ExpectSuccess(client.Connect(kEndpoint));
  const std::string message = MessageOf([&] { return failure.action(client); });
  for (const std::string& part : failure.messageParts) {
    EXPECT_NE(message.find(part), std::string::npos) << message << "\nlacks: " << part;
  }
  EXPECT_TRUE(network.ScriptDone()) << "the client left replies unread or commands unsent";
  EXPECT_EQ(client.Connected(), failure.staysConnected);
  EXPECT_EQ(network.open, failure.staysConnected ? 1 : 0) << "data connection left open";
}

std::string CaseName(const char* name) {
  std::string text = name;
  for (char& c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return text;
}

INSTANTIATE_TEST_SUITE_P(Cases, FtpFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return CaseName(info.param.name); });

struct LoginCase {
  const char* name;
  std::vector<ScriptLine> script;
  std::optional<InstallerError> connectFailure;
  std::string messagePart;
};

const std::vector<LoginCase> kLoginFailures = {
    {"password refused",
     {S("220 Ready"), C("USER anna"), S("331 Password"), C("PASS s3cret"),
      S("530 Login incorrect")},
     {},
     "Anmeldung am FTP-Server abgelehnt (530 Login incorrect)"},
    {"user refused", {S("220 Ready"), C("USER anna"), S("530 Go away")}, {}, "530 Go away"},
    {"account wanted",
     {S("220 Ready"), C("USER anna"), S("331 Password"), C("PASS s3cret"), S("332 Account?")},
     {},
     "abgelehnt (332 Account?)"},
    {"greeting refuses", {S("421 Too many users")}, {}, "keine Verbindung an (421 Too many"},
    {"garbage greeting", {S("SSH-2.0-OpenSSH")}, {}, "Ungültige Antwort"},
    {"server hangs up at once", {}, {}, "beendet"},
    {"connection refused", {}, NetworkError::Refused(), "Verbindung abgelehnt."},
    {"unknown host",
     {},
     NetworkError::HostNotFound("ftp.example.test"),
     "Rechner nicht gefunden: ftp.example.test"},
};

void PrintTo(const LoginCase& failure, std::ostream* out) { *out << failure.name; }

class FtpLoginFailure : public ::testing::TestWithParam<LoginCase> {};

TEST_P(FtpLoginFailure, LeavesTheClientDisconnected) {
  ScriptedNetwork network(GetParam().script);
  network.connectFailure = GetParam().connectFailure;
  FtpClient client(network);
  const std::string message = MessageOf([&] { return client.Connect(kEndpoint); });
  EXPECT_NE(message.find(GetParam().messagePart), std::string::npos) << message;
  EXPECT_FALSE(client.Connected());
  EXPECT_EQ(network.open, 0);
  EXPECT_TRUE(network.ScriptDone());
}

INSTANTIATE_TEST_SUITE_P(Cases, FtpLoginFailure, ::testing::ValuesIn(kLoginFailures),
                         [](const auto& info) { return CaseName(info.param.name); });

TEST(FtpTranscript, RefusesLineBreaksAndNulInLoginBeforeConnecting) {
  const std::u16string bad[] = {u"an\r\nna", u"an\nna", u"an\rna", std::u16string(u"an\0na", 5)};
  for (const std::u16string& text : bad) {
    for (const bool inPassword : {false, true}) {
      ScriptedNetwork network({});
      FtpClient client(network);
      FtpEndpoint endpoint = kEndpoint;
      (inPassword ? endpoint.password : endpoint.user) = text;
      const std::string message = MessageOf([&] { return client.Connect(endpoint); });
      EXPECT_NE(message.find("Steuerzeichen"), std::string::npos) << message;
      EXPECT_TRUE(network.dialled.empty());
    }
  }
}

TEST(FtpTranscript, RefusesLineBreaksAndNulInPathsBeforeSending) {
  ScriptedNetwork network(LoggedIn({}));
  FtpClient client(network);
  ExpectSuccess(client.Connect(kEndpoint));
  const std::size_t sentAfterLogin = network.sent.size();
  const std::u16string bad[] = {u"/a\r\nDELE b", u"/a\nb", u"/a\rb", std::u16string(u"/a\0b", 4)};
  for (const std::u16string& path : bad) {
    StringSink sink;
    EXPECT_NE(MessageOf([&] { return client.Retrieve(path, sink); }).find("Steuerzeichen"),
              std::string::npos);
    EXPECT_NE(MessageOf([&] { return client.ChangeDir(path); }).find("Steuerzeichen"),
              std::string::npos);
  }
  EXPECT_EQ(network.sent.size(), sentAfterLogin);
  EXPECT_TRUE(client.Connected());
}

TEST(FtpTranscript, CancellingDuringATransferEndsTheSession) {
  ScriptedNetwork network(LoggedIn(StartFetch("213 10", "150 Go")), {{"0123456789"}});
  network.dataChunk = 4;
  CancelToken cancel;
  FtpClient client(network, {.cancel = &cancel});
  ExpectSuccess(client.Connect(kEndpoint));
  StringSink sink;
  const std::string message = MessageOf([&] {
    return client.Retrieve(u"/a.bin", sink,
                           [&](std::int64_t, std::optional<std::int64_t>) { cancel.Cancel(); });
  });
  EXPECT_NE(message.find("nach 4 von 10 Bytes: Abgebrochen."), std::string::npos) << message;
  EXPECT_FALSE(client.Connected());
  EXPECT_EQ(network.open, 0);
}

struct FaultCase {
  const char* name;
  std::vector<ScriptLine> script;  // from the greeting on
  std::vector<DataScript> data;
  FtpFault fault;
  int replyCode;
};

std::vector<ScriptLine> Fetching(std::string size, std::string retrReply,
                                 std::vector<ScriptLine> more = {}) {
  return LoggedIn(Then(StartFetch(std::move(size), std::move(retrReply)), std::move(more)));
}

const std::vector<FaultCase> kFaults = {
    {"421 at the greeting", {S("421 Too many users")}, {}, FtpFault::ServerBusy, 421},
    {"421 before the transfer",
     LoggedIn({C("SIZE /a.bin"), S("421 Shutting down")}),
     {},
     FtpFault::ServerBusy,
     421},
    {"425 no data connection",
     LoggedIn({C("SIZE /a.bin"), S("213 1"), C("EPSV"), S("425 Cannot open")}),
     {},
     FtpFault::ServerBusy,
     425},
    {"426 transfer aborted",
     Fetching("213 10", "150 Go", {S("426 Aborted")}),
     {kHalf},
     FtpFault::ServerBusy,
     426},
    {"450 file busy", Fetching("213 10", "450 Busy"), {kHalf}, FtpFault::ServerBusy, 450},
    {"451 local error", Fetching("213 10", "451 Local error"), {kHalf}, FtpFault::ServerBusy, 451},
    {"530 login refused",
     {S("220 Ready"), C("USER anna"), S("331 Password"), C("PASS s3cret"), S("530 Wrong")},
     {},
     FtpFault::Permanent,
     530},
    {"550 missing file",
     Fetching("550 No such file", "550 No such file"),
     {kHalf},
     FtpFault::Permanent,
     550},
    {"553 refused file", Fetching("213 10", "553 Not allowed"), {kHalf}, FtpFault::Permanent, 553},
    {"data connection reset",
     Fetching("213 10", "150 Go", {S("426 Aborted")}),
     {{"01234", DataScript::End::Reset}},
     FtpFault::ConnectionLost,
     0},
    {"data connection stalls",
     Fetching("213 10", "150 Go", {S("426 Aborted")}),
     {{"01234", DataScript::End::Stall}},
     FtpFault::TimedOut,
     0},
    {"data connection refused",
     LoggedIn({C("SIZE /a.bin"), S("213 1"), C("EPSV"), S("229 (|||5001|)")}),
     {},
     FtpFault::ConnectionLost,
     0},
    {"short with 226",
     Fetching("213 10", "150 Go", {S("226 Done")}),
     {kHalf},
     FtpFault::ConnectionLost,
     0},
    {"server hangs up", LoggedIn({C("SIZE /a.bin")}), {}, FtpFault::ConnectionLost, 0},
    {"garbage reply", LoggedIn({C("SIZE /a.bin"), S("hello")}), {}, FtpFault::Permanent, 0},
    {"longer than announced",
     Fetching("213 3", "150 Go", {S("226 Done")}),
     {kHalf},
     FtpFault::Permanent,
     0},
};

void PrintTo(const FaultCase& fault, std::ostream* out) { *out << fault.name; }

class FtpFaultKind : public ::testing::TestWithParam<FaultCase> {};

// Whether a failure may pass when tried again: the server's "not now" codes and lost or silent
// connections may, refusals and nonsense will not.
TEST_P(FtpFaultKind, TellsWhetherTryingAgainMayHelp) {
  ScriptedNetwork network(GetParam().script, GetParam().data);
  FtpClient client(network);
  Status fetched = client.Connect(kEndpoint);
  if (fetched) fetched = Fetch(client);
  ASSERT_FALSE(fetched) << "no error";
  EXPECT_EQ(FaultOf(fetched.error()), GetParam().fault) << Utf16ToUtf8(fetched.error().message());
  EXPECT_EQ(fetched.error().replyCode(), GetParam().replyCode);
  EXPECT_TRUE(network.ScriptDone());
}

INSTANTIATE_TEST_SUITE_P(Cases, FtpFaultKind, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return CaseName(info.param.name); });

TEST(FtpTranscript, NeverShowsThePasswordTheServerRepeats) {
  const std::vector<ScriptLine> login = {S("220 Ready"), C("USER anna"), S("331 Password"),
                                         C("PASS s3cret")};
  const std::string padding(75, 'x');
  const std::pair<std::string, std::string> cases[] = {
      {"530 Password s3cret is wrong", "(530 Password *** is wrong)"},
      {"530 s3\x01"
       "cr\x7f"
       "et is wrong",
       "(530 *** is wrong)"},
      {"530 s3cret, I said s3cret", "(530 ***, I said ***)"},
      {"s3cret", "Ungültige Antwort des FTP-Servers (kein Antwortcode): ***"},
      {"s3cret?", "Ungültige Antwort"},
      // Across the 80 characters a malformed reply shows.
      {padding + "s3cret", "): " + padding + "***"},
      {padding + "s3\x02"
                 "cret",
       "): " + padding + "***"},
  };
  for (const auto& [reply, shown] : cases) {
    std::vector<ScriptLine> script = login;
    script.push_back(S(reply));
    ScriptedNetwork network(script);
    FtpClient client(network);
    const std::string message = MessageOf([&] { return client.Connect(kEndpoint); });
    EXPECT_NE(message.find(shown), std::string::npos) << message;
  }
}

TEST(FtpTranscript, GivesUpOnAServerThatOnlyEverSaysWait) {
  std::vector<ScriptLine> script(6, S("120 In a moment"));
  script.push_back(S("220 Ready"));
  ScriptedNetwork network(script);
  FtpClient client(network);
  EXPECT_NE(MessageOf([&] {
              return client.Connect(kEndpoint);
            }).find("Unerwartete Antwort des FTP-Servers (120"),
            std::string::npos);
  EXPECT_FALSE(client.Connected());
}

TEST(FtpTranscript, StopsTakingBytesBeyondTheAnnouncedSize) {
  ScriptedNetwork network(Fetching("213 10", "150 Go", {S("426 Aborted")}),
                          {{std::string(1 << 20, 'x')}});
  network.dataChunk = 4;
  FtpClient client(network);
  ExpectSuccess(client.Connect(kEndpoint));
  StringSink sink;
  EXPECT_NE(MessageOf([&] {
              return client.Retrieve(u"/a.bin", sink);
            }).find("mehr als die angekündigten"),
            std::string::npos);
  EXPECT_LE(sink.bytes.size(), 10u);
}

TEST(FtpTranscript, AFileArrivingSlowerThanTheMinimumRateFails) {
  ScriptedNetwork network(Fetching("213 10", "150 Go", {S("426 Aborted")}), {{"0123456789"}});
  network.dataChunk = 1;
  network.dataDelay = milliseconds(40);
  // Ten bytes at 1000 per second may take the idle time-out, 100 ms; they take 400 ms.
  FtpClient client(network, {.idleTimeout = milliseconds(100), .minimumRate = 1000});
  ExpectSuccess(client.Connect(kEndpoint));
  StringSink sink;
  const Status fetched = client.Retrieve(u"/a.bin", sink);
  ASSERT_FALSE(fetched) << "no error";
  EXPECT_EQ(FaultOf(fetched.error()), FtpFault::TimedOut) << Utf16ToUtf8(fetched.error().message());
  EXPECT_LT(sink.bytes.size(), 10u);
  EXPECT_TRUE(client.Connected());
}

// 25 bytes a second fail within a few idle periods, however large a size the server announced.
TEST(FtpTranscript, ATrickleTimesOutWhateverSizeTheServerAnnounces) {
  for (const char* announced : {"213 1000", "213 1000000000000"}) {
    ScriptedNetwork network(Fetching(announced, "150 Go", {S("426 Aborted")}),
                            {{std::string(100, 'x')}});
    network.dataChunk = 1;
    network.dataDelay = milliseconds(40);
    FtpClient client(network, {.idleTimeout = milliseconds(100)});
    ExpectSuccess(client.Connect(kEndpoint));
    StringSink sink;
    const auto start = std::chrono::steady_clock::now();
    const Status fetched = client.Retrieve(u"/a.bin", sink);
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_FALSE(fetched) << announced;
    EXPECT_EQ(FaultOf(fetched.error()), FtpFault::TimedOut)
        << Utf16ToUtf8(fetched.error().message());
    EXPECT_LT(took, milliseconds(500)) << announced;
    EXPECT_TRUE(network.ScriptDone());
  }
}

// Each byte comes within the idle time-out, but the reply as a whole does not.
TEST(FtpTranscript, AReplyTricklingInTimesOut) {
  ScriptedNetwork network({S("220 Hello from a very slow server")});
  network.controlChunk = 1;
  network.controlDelay = milliseconds(80);
  FtpClient client(network, {.idleTimeout = milliseconds(100)});
  const auto start = std::chrono::steady_clock::now();
  const Status connected = client.Connect(kEndpoint);
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_FALSE(connected);
  EXPECT_EQ(FaultOf(connected.error()), FtpFault::TimedOut)
      << Utf16ToUtf8(connected.error().message());
  EXPECT_LT(took, milliseconds(400));
  EXPECT_FALSE(client.Connected());
}

TEST(FtpTranscript, NeverOpensADataConnectionToAnUnknownAddress) {
  ScriptedNetwork network(LoggedIn({C("SIZE /a.bin"), S("213 1"), C("EPSV"), S("229 (|||5001|)")}),
                          {{"a"}});
  network.peerAddress = "";
  FtpClient client(network);
  ExpectSuccess(client.Connect(kEndpoint));
  StringSink sink;
  EXPECT_NE(
      MessageOf([&] { return client.Retrieve(u"/a.bin", sink); }).find("Adresse ist unbekannt"),
      std::string::npos);
  EXPECT_EQ(network.dialled.size(), 1u);
}

struct ResumeCase {
  const char* restReply;
  std::string data;  // what the server sends after RETR
};

// Four bytes are in the sink already: the server continues after them, or the file starts over.
TEST(FtpTranscript, ContinuesAfterTheBytesTheSinkHoldsOrStartsOver) {
  const ResumeCase cases[] = {{"350 Restarting at 4", "456789"}, {"502 No REST", "0123456789"}};
  for (const ResumeCase& c : cases) {
    ScriptedNetwork network(
        LoggedIn({C("SIZE /a.bin"), S("213 10"), C("EPSV"), S("229 (|||5001|)"), C("REST 4"),
                  S(c.restReply), C("RETR /a.bin"), S("150 Go"), S("226 Done")}),
        {{c.data}});
    FtpClient client(network);
    ExpectSuccess(client.Connect(kEndpoint));
    StringSink sink;
    sink.bytes = "0123";
    std::int64_t last = 0;
    ExpectSuccess(client.Retrieve(
        u"/a.bin", sink,
        [&](std::int64_t received, std::optional<std::int64_t>) { last = received; }, 4));
    EXPECT_EQ(sink.bytes, "0123456789") << c.restReply;
    EXPECT_EQ(last, 10);
    EXPECT_TRUE(network.ScriptDone());
  }
}

TEST(FtpTranscript, DisconnectClosesEvenWhenQuitGoesUnanswered) {
  ScriptedNetwork network(LoggedIn({C("QUIT")}));
  FtpClient client(network);
  ExpectSuccess(client.Connect(kEndpoint));
  client.Disconnect();
  EXPECT_FALSE(client.Connected());
  EXPECT_EQ(network.open, 0);
  EXPECT_TRUE(network.ScriptDone());
}

// Quit is the goodbye whose failure the caller hears of: an unanswered or refused QUIT fails
// with the server's reply, and the connection is closed in every case.
TEST(FtpTranscript, QuitFailsWhenTheGoodbyeFailsAndClosesAllTheSame) {
  struct Case {
    std::vector<ScriptLine> afterQuit;
    const char* message;  // part of the error's message; none when the goodbye succeeds
  };
  const Case cases[] = {
      {{S("221 Bye")}, nullptr},
      {{S("200 Fine")}, nullptr},
      {{S("500 QUIT refused")}, "(500 QUIT refused)"},
      {{S("421 Going down")}, "(421 Going down)"},
      {{}, "Verbindung"},  // the server hangs up without a reply
  };
  for (const Case& c : cases) {
    std::vector<ScriptLine> script = {C("QUIT")};
    script.insert(script.end(), c.afterQuit.begin(), c.afterQuit.end());
    ScriptedNetwork network(LoggedIn(script));
    FtpClient client(network);
    ExpectSuccess(client.Connect(kEndpoint));
    if (c.message == nullptr) {
      ExpectSuccess(client.Quit());
    } else {
      EXPECT_NE(MessageOf([&] { return client.Quit(); }).find(c.message), std::string::npos)
          << c.message;
    }
    EXPECT_FALSE(client.Connected());
    EXPECT_EQ(network.open, 0);
    EXPECT_TRUE(network.ScriptDone());
    EXPECT_TRUE(client.Quit()) << "nothing to say goodbye to any more";
  }
}

TEST(FtpTranscript, ClosesTheConnectionWhenDestroyed) {
  ScriptedNetwork network(LoggedIn({}));
  {
    FtpClient client(network);
    ExpectSuccess(client.Connect(kEndpoint));
    EXPECT_EQ(network.open, 1);
  }
  EXPECT_EQ(network.open, 0);
}

}  // namespace
}  // namespace vi
