// Retries of the installation's file server against scripted servers, and their log line.

#include "core/install/ftp_remote_files.h"

#include <gtest/gtest.h>

#include "core/error.h"
#include "core/install/retry_line.h"
#include "core/text/convert.h"
#include "unit/support/results.h"
#include "unit/support/scripted_network.h"
#include "unit/support/string_sink.h"

namespace vi {
namespace {

const ServerSettings kServer{"ftp.example.test", 21, "anna", "s3cret"};

std::vector<ScriptLine> LoggedIn(std::vector<ScriptLine> rest) {
  std::vector<ScriptLine> lines = {S("220 Ready"), C("USER anna"), S("331 Password please"),
                                   C("PASS s3cret"), S("230 Welcome")};
  lines.insert(lines.end(), rest.begin(), rest.end());
  return lines;
}

std::vector<ScriptLine> Try(std::string retrReply) {
  return {C("SIZE /a.bin"),    S("213 10"),      C("EPSV"),
          S("229 (|||5001|)"), C("RETR /a.bin"), S(std::move(retrReply))};
}

std::vector<ScriptLine> Join(std::vector<std::vector<ScriptLine>> parts) {
  std::vector<ScriptLine> lines;
  for (auto& part : parts) lines.insert(lines.end(), part.begin(), part.end());
  return lines;
}

class RetryingRemote : public ::testing::Test {
 protected:
  // No pauses: the scripted server is ready at once.
  FtpRemoteFiles Remote(ScriptedNetwork& network) {
    return FtpRemoteFiles(network, {.cancel = &cancel},
                          [this](const RetryNotice& notice) { notices.push_back(notice); },
                          {.pauses = {milliseconds(0), milliseconds(0)}});
  }

  CancelToken cancel;
  std::vector<RetryNotice> notices;
};

TEST_F(RetryingRemote, TriesAgainWhenTheServerSaysNotNow) {
  ScriptedNetwork network(
      LoggedIn(Join({Try("450 Busy"), Try("451 Local error"), Try("150 Go"), {S("226 Done")}})),
      {{""}, {""}, {"0123456789"}});
  FtpRemoteFiles remote = Remote(network);
  ExpectSuccess(remote.Connect(kServer));
  StringSink sink;
  ExpectSuccess(remote.Retrieve(u"/a.bin", sink, kNoProgress));
  EXPECT_EQ(sink.bytes, "0123456789");
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0].name, u"a.bin");
  EXPECT_EQ(notices[0].attempt, 2);
  EXPECT_EQ(notices[0].attempts, 3);
  EXPECT_EQ(notices[0].reason, FtpFault::ServerBusy);
  EXPECT_EQ(notices[0].replyCode, 450);
  EXPECT_EQ(notices[1].attempt, 3);
  EXPECT_EQ(notices[1].replyCode, 451);
  EXPECT_TRUE(network.ScriptDone());
}

TEST_F(RetryingRemote, GivesUpAfterTheThirdTry) {
  ScriptedNetwork network(LoggedIn(Join({Try("450 Busy"), Try("450 Busy"), Try("450 Busy")})),
                          {{""}, {""}, {""}});
  FtpRemoteFiles remote = Remote(network);
  ExpectSuccess(remote.Connect(kServer));
  StringSink sink;
  EXPECT_NE(FailureOf(remote.Retrieve(u"/a.bin", sink, kNoProgress)).find(u"450 Busy"),
            std::u16string::npos);
  EXPECT_EQ(notices.size(), 2u);
  EXPECT_TRUE(network.ScriptDone());
}

// A refusal that will not change is reported at once, with no retry.
TEST_F(RetryingRemote, DoesNotRetryAMissingFile) {
  ScriptedNetwork network(LoggedIn({C("SIZE /a.bin"), S("550 No such file"), C("EPSV"),
                                    S("229 (|||5001|)"), C("RETR /a.bin"), S("550 No such file")}),
                          {{""}});
  FtpRemoteFiles remote = Remote(network);
  ExpectSuccess(remote.Connect(kServer));
  StringSink sink;
  EXPECT_EQ(FailureOf(remote.Retrieve(u"/a.bin", sink, kNoProgress)),
            u"Datei nicht gefunden: /a.bin (550 No such file)");
  EXPECT_TRUE(notices.empty());
  EXPECT_TRUE(network.ScriptDone());
}

TEST(RetryLine, NamesTheFileTheTryAndTheReasonInEachLanguage) {
  struct Case {
    Language language;
    FtpFault reason;
    int code;
    std::u16string line;
  };
  const Case cases[] = {
      {Language::English, FtpFault::ConnectionLost, 0,
       u"> libeay32.dll: retry 2/3 (connection lost)"},
      {Language::English, FtpFault::TimedOut, 0, u"> libeay32.dll: retry 2/3 (time-out)"},
      {Language::English, FtpFault::ServerBusy, 426,
       u"> libeay32.dll: retry 2/3 (server reply 426)"},
      {Language{7}, FtpFault::ConnectionLost, 0, u"> libeay32.dll: retry 2/3 (connection lost)"},
      {Language::German, FtpFault::ConnectionLost, 0,
       u"> libeay32.dll: neuer Versuch 2/3 (Verbindung unterbrochen)"},
      {Language::German, FtpFault::ServerBusy, 450,
       u"> libeay32.dll: neuer Versuch 2/3 (Serverantwort 450)"},
      {Language::French, FtpFault::TimedOut, 0,
       u"> libeay32.dll: nouvel essai 2/3 (délai dépassé)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RetryLine({u"libeay32.dll", 2, 3, c.reason, c.code}, c.language), c.line);
  }
}

}  // namespace
}  // namespace vi
