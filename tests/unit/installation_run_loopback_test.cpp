// Whole installation runs through our FTP client against the local test server and its faults.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "core/error.h"
#include "core/install/ftp_remote_files.h"
#include "core/install/installation_run.h"
#include "core/install/retry_line.h"
#include "core/net/http_proxy.h"
#include "platform/local_file_system.h"
#include "platform/network.h"
#include "platform/system_crypto.h"
#include "unit/support/forwarding_file_system.h"
#include "unit/support/ftp_test_server.h"
#include "unit/support/install_names.h"
#include "unit/support/recording_run_view.h"
#include "unit/support/results.h"
#include "unit/support/scratch_folder.h"
#include "unit/support/signed_release.h"
#include "unit/support/tinyproxy_test_server.h"

namespace vi {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::u16string>;

// What the server offers: files that differ from each other, each large enough that the
// server's faults strike half-way through it (they spare its first 64 KiB).
std::string NewContent(const std::string& name) {
  unsigned seed = 7;
  for (char c : name) seed = seed * 31 + static_cast<unsigned char>(c);
  return PatternBytes(name == "Veltrano.exe" ? 3 * 1024 * 1024 + 5 : 300000 + seed % 1000, seed);
}
std::string OldContent(const std::string& name) { return "installed before: " + name; }

class InstallationRunLoopback : public FtpServerTest {
 protected:
  void SetUp() override {
    FtpServerTest::SetUp();
    TrustVendor(settings, {&vendor});
    for (const std::string& name : kInstallNames) release[name] = NewContent(name);
  }

  // A user whose home holds the release, its list and the list's signature.
  FtpTestUser ServingUser(std::string_view fault = "plain") {
    FtpTestUser user = NewUser(fault);
    for (const auto& [name, bytes] : release) user.AddFile(name, bytes);
    served = SignRelease(vendor, release, header);
    user.AddFile("SHA256SUMS", served.list);
    user.AddFile("SHA256SUMS.sig", served.signature);
    return user;
  }

  // The run will fetch from the test server as `user`.
  void ServeFrom(const FtpTestUser& user) {
    settings.server = {"127.0.0.1", port_, Utf16ToUtf8(user.name), Utf16ToUtf8(Password())};
  }

  RunOutcome Run(const FtpTestUser& user, milliseconds idle = milliseconds(5000)) {
    ServeFrom(user);
    return RunAgainst(idle);
  }

  RunOutcome RunAgainst(milliseconds idle = milliseconds(5000), FileSystem* through = nullptr) {
    return ValueOf(Execute(idle, through));
  }

  Result<RunOutcome> Execute(milliseconds idle = milliseconds(5000),
                             FileSystem* through = nullptr) {
    FtpRemoteFiles remote(
        *network, {.connectTimeout = milliseconds(5000), .idleTimeout = idle, .cancel = &cancel},
        [this](const RetryNotice& notice) {
          view.AddLogLine(RetryLine(notice, Language::English));
          if (afterRetryLine) afterRetryLine();
        },
        retry);
    InstallationRun run(view, through ? *through : *files, remote, settings, *crypto, cancel);
    Result<RunOutcome> outcome = run.Execute();
    EXPECT_FALSE(remote.Connected());
    return outcome;
  }

  void InstallOldVersion() {
    for (const std::string& name : kInstallNames) folder.Write(name, OldContent(name));
    fs::last_write_time(folder.native("dialBook.txt"),
                        fs::file_time_type::clock::from_sys(
                            std::chrono::sys_seconds(std::chrono::seconds(1600000001))));
    before = folder.Contents();
  }

  // Byte-identical, no file of ours left behind, the product not started.
  void ExpectFolderAsBefore() {
    EXPECT_EQ(folder.Contents(), before);
    EXPECT_FALSE(view.Did("launch"));
  }

  std::string DatedCopy(const std::string& base) {
    for (const std::string& name : folder.Names()) {
      if (name.starts_with(base + " ") && name.ends_with(".txt")) return name;
    }
    ADD_FAILURE() << "no dated copy of " << base;
    return "";
  }

  void ExpectNoPasswordShown() {
    const std::u16string password = Password();
    for (const auto& line : view.log.lines) EXPECT_EQ(line.find(password), Path::npos);
    for (const auto& text : view.messages) EXPECT_EQ(text.find(password), Path::npos);
  }

  Path Dir() const { return folder.path() + u"\\"; }

  VendorKey vendor;
  ReleaseFiles release;
  // The header that ServingUser signs, and the list and signature it served.
  std::string header = ReleaseHeaderLines();
  SignedList served;
  std::unique_ptr<Crypto> crypto = ValueOf(CreateSystemCrypto());
  // From now on the run goes through `proxy`.
  void GoThrough(ProxySettings proxy) {
    direct = std::move(network);
    network = std::make_unique<ProxyNetwork>(*direct, std::move(proxy));
  }

  std::unique_ptr<Network> direct;
  std::unique_ptr<Network> network = MakeSystemNetwork();
  std::unique_ptr<FileSystem> files = CreateLocalFileSystem();
  ScratchFolder folder;
  std::map<std::string, std::string> before;
  RecordingRunView view{folder.path()};
  InstallerSettings settings;
  CancelToken cancel;
  RetryPolicy retry{.pauses = {milliseconds(10), milliseconds(10)}};
  std::function<void()> afterRetryLine;
};

std::size_t CountOf(const std::vector<std::string>& commands, const std::string& command) {
  return static_cast<std::size_t>(std::count(commands.begin(), commands.end(), command));
}

TEST_F(InstallationRunLoopback, FirstInstallationIntoAnEmptyFolder) {
  EXPECT_EQ(Run(ServingUser()), RunOutcome::Launched);
  EXPECT_EQ(view.log.lines, Lines{u"> to " + Dir()});
  for (const std::string& name : kInstallNames) {
    EXPECT_TRUE(folder.Read(name) == NewContent(name)) << name << " differs";
  }
  EXPECT_EQ(folder.Read("VeltranoInst.release"), served.list);
  EXPECT_EQ(folder.Read("VeltranoInst.release.sig"), served.signature);
  EXPECT_TRUE(folder.Has("VeltranoInst.tools"));
  EXPECT_EQ(folder.Names().size(), std::size(kInstallNames) + 3);
  ASSERT_EQ(view.launches.size(), 1u);
  EXPECT_EQ(view.launches[0].file, Dir() + u"Veltrano.exe");
  EXPECT_TRUE(view.Did("close"));
}

TEST_F(InstallationRunLoopback, RepeatedInstallation) {
  InstallOldVersion();
  EXPECT_EQ(Run(ServingUser()), RunOutcome::Launched);
  Lines expected{u"> to " + Dir()};
  for (const std::string& tool : kSideTools) {
    expected.push_back(u"> /" + Utf8ToUtf16(tool));
    expected.push_back(u">   \"Die Zieldatei existiert bereits.\"");
  }
  EXPECT_EQ(view.log.lines, expected);
  for (const std::string& name : kInstallNames) {
    EXPECT_TRUE(folder.Read(name) == (IsSideTool(name) ? OldContent(name) : NewContent(name)))
        << name;
  }
  for (const std::string base : {"runArgs", "dialBook", "paneSet"}) {
    EXPECT_EQ(folder.Read(DatedCopy(base)), OldContent(base + ".txt"));
  }
  EXPECT_EQ(fs::last_write_time(folder.native(DatedCopy("dialBook"))),
            fs::file_time_type::clock::from_sys(
                std::chrono::sys_seconds(std::chrono::seconds(1600000000))));
  EXPECT_TRUE(view.Did("launch"));
}

TEST_F(InstallationRunLoopback, ARequiredFileMissingAfterThreeWereStagedChangesNothing) {
  InstallOldVersion();
  const FtpTestUser user = ServingUser();
  fs::remove(user.home / "runArgs.txt");
  EXPECT_EQ(Run(user), RunOutcome::Stopped);
  // The run goes on with the other files: each existing side tool has its line.
  ASSERT_EQ(view.log.lines.size(), 11u);
  EXPECT_EQ(view.log.lines.at(1), u"> /runArgs.txt");
  EXPECT_EQ(view.log.lines[10], u">   \"Die Zieldatei existiert bereits.\"");
  EXPECT_NE(view.log.lines[2].find(u"Datei nicht gefunden: /runArgs.txt (550"), Path::npos)
      << Utf16ToUtf8(view.log.lines[2]);
  ExpectFolderAsBefore();
  EXPECT_TRUE(view.Did("icons"));
  EXPECT_TRUE(view.Did("stop message"));
  EXPECT_EQ(CountOf(user.Commands(), "RETR /runArgs.txt"), 1u) << "a missing file is retried";
}

TEST_F(InstallationRunLoopback, AListThatIsNotTheVendorsChangesNothing) {
  InstallOldVersion();
  VendorKey other;
  const SignedList good = SignRelease(vendor, release);
  struct Case {
    const char* what;
    std::optional<std::string> list, signature;
    std::u16string reasonPart;
  };
  const Case cases[] = {
      {"signed by another key", good.list, SignRelease(other, release).signature,
       u"Signatur der Dateiliste stimmt nicht"},
      {"changed after signing", good.list + "0", good.signature,
       u"Signatur der Dateiliste stimmt nicht"},
      {"list missing", std::nullopt, good.signature, u"Datei nicht gefunden: /SHA256SUMS (550"},
      {"signature missing", good.list, std::nullopt, u"Datei nicht gefunden: /SHA256SUMS.sig (550"},
      {"empty list", "", vendor.Sign(""), u"Die Dateiliste ist leer."},
  };
  for (const Case& c : cases) {
    view = RecordingRunView(folder.path());
    const FtpTestUser user = ServingUser();
    fs::remove(user.home / "SHA256SUMS");
    fs::remove(user.home / "SHA256SUMS.sig");
    if (c.list) user.AddFile("SHA256SUMS", *c.list);
    if (c.signature) user.AddFile("SHA256SUMS.sig", *c.signature);
    EXPECT_EQ(Run(user), RunOutcome::Stopped) << c.what;
    ExpectFolderAsBefore();
    ASSERT_EQ(view.log.lines.size(), 3u) << c.what;
    EXPECT_NE(view.log.lines[2].find(c.reasonPart), Path::npos) << Utf16ToUtf8(view.log.lines[2]);
    EXPECT_TRUE(view.Did("stop message"));
  }
}

TEST_F(InstallationRunLoopback, ASideToolThatDiffersFromTheListIsNamedAndNothingIsReplaced) {
  InstallOldVersion();
  fs::remove(folder.native("BlankOut.exe"));
  before = folder.Contents();
  const FtpTestUser user = ServingUser();
  user.AddFile("BlankOut.exe", NewContent("BlankOut.exe") + "!");
  EXPECT_EQ(Run(user), RunOutcome::Stopped);
  ExpectFolderAsBefore();
  const Lines& lines = view.log.lines;
  const auto named = std::find(lines.begin(), lines.end(), u"> /BlankOut.exe");
  ASSERT_NE(named, lines.end());
  EXPECT_EQ(named[1], u">   \"Die Prüfsumme der Datei stimmt nicht mit der Dateiliste überein.\"");
  EXPECT_EQ(lines.back(), u">   \"Die Zieldatei existiert bereits.\"") << "Sentinel_uninstall.exe";
}

// Refuses to move staged files over one installed file, as a file held by a program would.
class OneFileStuck : public ForwardingFileSystem {
 public:
  OneFileStuck(FileSystem& inner, Path stuck) : ForwardingFileSystem(inner), stuck_(stuck) {}
  Status Replace(const Path& from, const Path& to) override {
    if (to == stuck_ && from.ends_with(u".staged")) return InstallerError(u"Zugriff verweigert");
    return ForwardingFileSystem::Replace(from, to);
  }

 private:
  Path stuck_;
};

TEST_F(InstallationRunLoopback, AReplacementThatFailsHalfWayPutsEveryReplacedFileBack) {
  InstallOldVersion();
  OneFileStuck stuck(*files, Dir() + u"paneSet.txt");
  const FtpTestUser user = ServingUser();
  ServeFrom(user);
  EXPECT_EQ(RunAgainst(milliseconds(5000), &stuck), RunOutcome::Stopped);
  for (const std::string& name : kInstallNames) {
    EXPECT_EQ(folder.Read(name), OldContent(name)) << name;
  }
  for (const std::string& name : folder.Names()) {
    EXPECT_FALSE(name.ends_with(".staged") || name.ends_with(".old")) << name;
  }
  EXPECT_EQ(view.log.lines.back(), u">   \"Zugriff verweigert\"");
  EXPECT_FALSE(view.Did("launch"));
}

TEST_F(InstallationRunLoopback, ConnectionFailuresAreReportedWithNothingTouched) {
  const FtpTestUser user = ServingUser();
  struct Case {
    ServerSettings server;
    std::u16string messagePart;
  };
  const std::string password = Utf16ToUtf8(Password());
  const std::string name = Utf16ToUtf8(user.name);
  const Case cases[] = {
      {{"127.0.0.1", port_, name, "not-" + password}, u"Anmeldung am FTP-Server abgelehnt (530"},
      {{"no-such-host.invalid", port_, name, password}, u"Rechner nicht gefunden"},
      {{"127.0.0.1", 1, name, password}, u"Verbindung abgelehnt."},
  };
  for (const Case& c : cases) {
    view = RecordingRunView(folder.path());
    settings.server = c.server;
    const std::u16string message = FailureOf(Execute());
    EXPECT_NE(message.find(c.messagePart), Path::npos) << Utf16ToUtf8(message);
    EXPECT_EQ(message.find(Password()), Path::npos);
    EXPECT_TRUE(view.log.lines.empty());
    EXPECT_EQ(view.events.back(), "still");
    EXPECT_TRUE(folder.Names().empty());
  }
}

// What an earlier run against the same server did is not this test's.
void ForgetCommands(const FtpTestUser& user) {
  fs::remove(user.home.parent_path().parent_path() / "commands" / user.home.filename());
}

// The user on a mirror of the test server (127.0.0.<digit>), with a copy of the user's files.
FtpTestUser OnMirror(const FtpTestUser& user, char digit) {
  const std::u16string name = user.name + u'@' + char16_t(digit);
  const FtpTestUser mirror{name, user.home.parent_path() / std::string(name.begin(), name.end())};
  fs::remove_all(mirror.home);
  fs::copy(user.home, mirror.home, fs::copy_options::recursive);
  ForgetCommands(mirror);
  return mirror;
}

// What the server sent the user since its first `from` commands: the files retrieved, in order.
std::vector<std::string> Retrieved(const FtpTestUser& user, std::size_t from = 0) {
  std::vector<std::string> files;
  const std::vector<std::string> commands = user.Commands();
  for (std::size_t i = from; i < commands.size(); ++i) {
    if (commands[i].starts_with("RETR ")) files.push_back(commands[i].substr(5));
  }
  return files;
}

TEST_F(InstallationRunLoopback, MirrorsStandInForAServerThatIsDownRefusesLacksOrTampers) {
  const FtpTestUser main = ServingUser();
  ForgetCommands(main);
  const FtpTestUser missing = OnMirror(main, '3');
  const FtpTestUser tampering = OnMirror(main, '4');
  fs::remove(missing.home / "paneSet.txt");
  tampering.AddFile("StampSet.exe", NewContent("StampSet.exe") + "!");
  ServeFrom(main);
  settings.server.host = "127.0.0.6";  // nobody listens there
  // 127.0.0.5 has no home for the user: the login is refused.
  for (const char* address : {"127.0.0.5", "127.0.0.3", "127.0.0.4", "127.0.0.1"}) {
    settings.server.mirrors += std::string(address) + ":" + std::to_string(port_) + ";";
  }
  EXPECT_EQ(RunAgainst(), RunOutcome::Launched);
  for (const std::string& name : kInstallNames) {
    EXPECT_TRUE(folder.Read(name) == NewContent(name)) << name;
  }
  const std::u16string at = u":" + Decimal(port_);
  EXPECT_EQ(view.log.lines, (Lines{u"> next server 127.0.0.5" + at, u"> next server 127.0.0.3" + at,
                                   u"> to " + Dir(), u"> paneSet.txt: next server 127.0.0.4" + at,
                                   u"> StampSet.exe: next server 127.0.0.1" + at}));
  // Each server's log: who sent which file.
  EXPECT_EQ(
      Retrieved(missing),
      (std::vector<std::string>{"/SHA256SUMS", "/SHA256SUMS.sig", "/Veltrano.exe", "/libeay32.dll",
                                "/ssleay32.dll", "/runArgs.txt", "/dialBook.txt", "/paneSet.txt"}));
  EXPECT_EQ(Retrieved(tampering), (std::vector<std::string>{"/paneSet.txt", "/StampSet.exe"}));
  EXPECT_EQ(Retrieved(main),
            (std::vector<std::string>{"/StampSet.exe", "/BlankOut.exe", "/Sentinel.exe",
                                      "/Sentinel_uninstall.exe"}));
}

// Connections to the proxy, the first of which to carry more than 1 MiB is dropped there, as a
// proxy that ends a tunnel mid-file.
class DroppingNetwork : public Network {
 public:
  explicit DroppingNetwork(Network& inner) : inner_(inner) {}
  Result<std::unique_ptr<TcpConnection>> Connect(std::string_view host, std::uint16_t port,
                                                 milliseconds timeout,
                                                 const CancelToken* cancel) override {
    Result<std::unique_ptr<TcpConnection>> link = inner_.Connect(host, port, timeout, cancel);
    if (!link) return link;
    return std::unique_ptr<TcpConnection>(std::make_unique<Link>(*this, std::move(*link)));
  }
  bool dropped = false;

 private:
  class Link : public TcpConnection {
   public:
    Link(DroppingNetwork& network, std::unique_ptr<TcpConnection> inner)
        : network_(network), inner_(std::move(inner)) {}
    Status SendAll(std::string_view bytes, milliseconds idle) override {
      if (!inner_) return NetworkError::Reset();
      return inner_->SendAll(bytes, idle);
    }
    Result<std::size_t> Receive(char* buffer, std::size_t capacity, milliseconds idle) override {
      if (!inner_) return NetworkError::Reset();
      if (!network_.dropped && received_ > (1 << 20)) {
        network_.dropped = true;
        inner_.reset();
        return NetworkError::Reset();
      }
      Result<std::size_t> got = inner_->Receive(buffer, capacity, idle);
      if (got) received_ += *got;
      return got;
    }
    std::string PeerAddress() const override { return inner_ ? inner_->PeerAddress() : ""; }

   private:
    DroppingNetwork& network_;
    std::unique_ptr<TcpConnection> inner_;
    std::size_t received_ = 0;
  };
  Network& inner_;
};

class InstallationRunThroughProxy : public InstallationRunLoopback {
 protected:
  void SetUp() override {
    InstallationRunLoopback::SetUp();
    if (!proxy.skipReason.empty()) GTEST_SKIP() << proxy.skipReason;
  }
  void GoThroughProxy(std::string password) {
    GoThrough({"127.0.0.1:" + std::to_string(proxy.port), proxy.user, std::move(password), {}});
  }
  // Tunnels asked for to 127.0.0.3, which no other test reaches through the proxy: to `port`
  // or to any port.
  std::size_t TunnelsTo(std::optional<std::uint16_t> port) const {
    return proxy.Tunnels("127.0.0.3:" + (port ? std::to_string(*port) + " " : ""));
  }

  TinyproxyTestServer proxy = FindTinyproxy();
};

TEST_F(InstallationRunThroughProxy, InstallsThroughTheProxyWithCredentials) {
  const std::size_t before = TunnelsTo(port_);
  const std::size_t allBefore = TunnelsTo(std::nullopt);
  GoThroughProxy(proxy.password);
  const FtpTestUser main = ServingUser();
  OnMirror(main, '3');
  ServeFrom(main);
  settings.server.host = "127.0.0.3";
  EXPECT_EQ(RunAgainst(), RunOutcome::Launched);
  EXPECT_EQ(view.log.lines, Lines{u"> to " + Dir()});
  for (const std::string& name : kInstallNames) {
    EXPECT_TRUE(folder.Read(name) == NewContent(name)) << name;
  }
  // The first one unauthenticated, then again with the credentials.
  EXPECT_EQ(TunnelsTo(port_), before + 2);
  // One data tunnel for the list, its signature and each of the ten files.
  EXPECT_EQ(TunnelsTo(std::nullopt), allBefore + 2 + 12);
}

TEST_F(InstallationRunThroughProxy, WrongCredentialsFailWithTheProxysAnswer) {
  GoThroughProxy("not-" + proxy.password);
  ServeFrom(ServingUser());
  const std::u16string message = FailureOf(Execute());
  EXPECT_EQ(message, u"Proxy: HTTP/1.0 401 Unauthorized");
  EXPECT_EQ(message.find(Utf8ToUtf16(proxy.password)), Path::npos);
  EXPECT_TRUE(folder.Names().empty());
}

TEST_F(InstallationRunThroughProxy, ATunnelDroppedMidFileIsTriedAgain) {
  direct = std::move(network);
  DroppingNetwork dropping(*direct);
  network = std::make_unique<ProxyNetwork>(
      dropping,
      ProxySettings{"127.0.0.1:" + std::to_string(proxy.port), proxy.user, proxy.password, {}});
  EXPECT_EQ(Run(ServingUser()), RunOutcome::Launched);
  EXPECT_TRUE(dropping.dropped);
  EXPECT_TRUE(folder.Read("Veltrano.exe") == NewContent("Veltrano.exe"));
  EXPECT_EQ(view.log.lines.at(1), u"> Veltrano.exe: retry 2/3 (connection lost)");
}

// The goodbye comes after every file is staged and checked, before anything is replaced.
TEST_F(InstallationRunLoopback, AGoodbyeTheServerRefusesBreaksTheRunOffWithNothingChanged) {
  InstallOldVersion();
  const FtpTestUser user = ServingUser("badquit");
  ServeFrom(user);
  EXPECT_EQ(FailureOf(Execute()),
            u"Der FTP-Server hat die Abmeldung nicht bestätigt (500 Not now.).");
  ExpectFolderAsBefore();
  EXPECT_EQ(CountOf(user.Commands(), "QUIT"), 1u);
  EXPECT_EQ(view.events.back(), "still");
  EXPECT_FALSE(view.Did("icons"));
  EXPECT_FALSE(view.Did("stop message"));
}

struct BrokenServer {
  const char* fault;
  const char16_t* reasonPart;
};

void PrintTo(const BrokenServer& server, std::ostream* out) { *out << server.fault; }

class InstallationRunBrokenServer : public InstallationRunLoopback,
                                    public ::testing::WithParamInterface<BrokenServer> {};

// Every try of every file stops half-way through what is left: three tries each, and nothing
// that was installed may change.
TEST_P(InstallationRunBrokenServer, LeavesTheInstalledFilesByteIdentical) {
  InstallOldVersion();
  const FtpTestUser user = ServingUser(GetParam().fault);
  EXPECT_EQ(Run(user, milliseconds(500)), RunOutcome::Stopped);
  ExpectFolderAsBefore();
  // The small list files may need a retry of their own before the program's three tries.
  const Lines& lines = view.log.lines;
  const auto tail = std::find_if(lines.begin(), lines.end(), [](const std::u16string& line) {
    return line.starts_with(u"> Veltrano.exe");
  });
  ASSERT_GE(lines.end() - tail, 4);
  for (auto line = lines.begin() + 1; line != tail; ++line) {
    EXPECT_TRUE(line->starts_with(u"> SHA256SUMS")) << Utf16ToUtf8(*line);
  }
  EXPECT_TRUE(tail[0].starts_with(u"> Veltrano.exe: retry 2/3 (")) << Utf16ToUtf8(tail[0]);
  EXPECT_TRUE(tail[1].starts_with(u"> Veltrano.exe: retry 3/3 (")) << Utf16ToUtf8(tail[1]);
  EXPECT_EQ(tail[2], u"> /Veltrano.exe");
  EXPECT_NE(tail[3].find(GetParam().reasonPart), Path::npos) << Utf16ToUtf8(tail[3]);
  EXPECT_EQ(CountOf(user.Commands(), "RETR /Veltrano.exe"), 3u);
  EXPECT_EQ(CountOf(user.Commands(), "RETR /paneSet.txt"), 3u) << "the run went on";
  EXPECT_FALSE(view.Did("launch"));
  ExpectNoPasswordShown();
}

INSTANTIATE_TEST_SUITE_P(Faults, InstallationRunBrokenServer,
                         ::testing::Values(BrokenServer{"cut426", u"abgebrochen nach"},
                                           BrokenServer{"short226", u"angekündigt waren"},
                                           BrokenServer{"stall", u"Zeitüberschreitung"}),
                         [](const auto& info) { return std::string(info.param.fault); });

class InstallationRunUnusualServer : public InstallationRunLoopback,
                                     public ::testing::WithParamInterface<const char*> {};

// A 227 reply naming 127.0.0.2, refused EPSV, multi-line login replies: all still install.
TEST_P(InstallationRunUnusualServer, StillInstalls) {
  EXPECT_EQ(Run(ServingUser(GetParam())), RunOutcome::Launched);
  EXPECT_EQ(view.log.lines, Lines{u"> to " + Dir()});
  for (const std::string& name : kInstallNames) EXPECT_TRUE(folder.Read(name) == NewContent(name));
}

INSTANTIATE_TEST_SUITE_P(Servers, InstallationRunUnusualServer,
                         ::testing::Values("pasv2", "noepsv", "multiline"));

TEST_F(InstallationRunLoopback, ADataConnectionCutOnceIsResumedWhereItStopped) {
  InstallOldVersion();
  const FtpTestUser user = ServingUser("cutonce");
  EXPECT_EQ(Run(user), RunOutcome::Launched);
  for (const std::string& name : kInstallNames) {
    EXPECT_TRUE(folder.Read(name) == (IsSideTool(name) ? OldContent(name) : NewContent(name)))
        << name;
  }
  // Only the program is larger than the 1 MiB at which the server cuts.
  ASSERT_GE(view.log.lines.size(), 2u);
  EXPECT_TRUE(view.log.lines.at(1).starts_with(u"> Veltrano.exe: retry 2/3 ("))
      << Utf16ToUtf8(view.log.lines.at(1));
  EXPECT_EQ(view.log.lines.size(), 2 + 2 * std::size(kSideTools));
  // Not one byte that had arrived is asked for again.
  const std::vector<std::string> commands = user.Commands();
  EXPECT_EQ(CountOf(commands, "REST 1048576"), 1u);
  EXPECT_EQ(CountOf(commands, "RETR /Veltrano.exe"), 2u);
}

TEST_F(InstallationRunLoopback, AServerThatCannotResumeSendsTheFileAgainFromItsStart) {
  const FtpTestUser user = ServingUser("norest");
  EXPECT_EQ(Run(user), RunOutcome::Launched);
  for (const std::string& name : kInstallNames) {
    EXPECT_TRUE(folder.Read(name) == NewContent(name)) << name;
  }
  ASSERT_EQ(view.log.lines.size(), 2u);
  EXPECT_TRUE(view.log.lines.at(1).starts_with(u"> Veltrano.exe: retry 2/3 ("));
  EXPECT_EQ(CountOf(user.Commands(), "REST 1048576"), 1u);
}

TEST_F(InstallationRunLoopback, LogsInAgainWhenTheServerEndsTheSession) {
  const FtpTestUser user = ServingUser("dropctl");
  EXPECT_EQ(Run(user), RunOutcome::Launched);
  for (const std::string& name : kInstallNames) {
    EXPECT_TRUE(folder.Read(name) == NewContent(name)) << name;
  }
  EXPECT_EQ(view.log.lines,
            (Lines{u"> to " + Dir(), u"> libeay32.dll: retry 2/3 (connection lost)"}));
  EXPECT_EQ(CountOf(user.Commands(), "CWD /"), 2u);
  EXPECT_EQ(CountOf(user.Commands(), "TYPE I"), 2u);
}

TEST_F(InstallationRunLoopback, CancellingDuringThePauseBeforeARetryEndsTheRunAtOnce) {
  InstallOldVersion();
  retry.pauses = {std::chrono::seconds(20), std::chrono::seconds(20)};
  std::chrono::steady_clock::time_point cancelled;
  std::thread canceller;
  afterRetryLine = [&] {
    canceller = std::thread([&] {
      std::this_thread::sleep_for(milliseconds(300));
      cancelled = std::chrono::steady_clock::now();
      cancel.Cancel();
    });
  };
  EXPECT_EQ(Run(ServingUser("cut426")), RunOutcome::Cancelled);
  const auto ended = std::chrono::steady_clock::now();
  canceller.join();
  EXPECT_LT(ended - cancelled, milliseconds(300));
  ExpectFolderAsBefore();
  EXPECT_EQ(view.events.back(), "still");
}

TEST_F(InstallationRunLoopback, CancellingMidTransferLeavesTheFolderAsItWas) {
  InstallOldVersion();
  const auto start = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point cancelled;
  view.onProgress = [&](const RunProgress& progress) {
    if (progress.received > 256 * 1024 && !cancel.Cancelled()) {
      cancelled = std::chrono::steady_clock::now();
      cancel.Cancel();
    }
  };
  EXPECT_EQ(Run(ServingUser("throttle")), RunOutcome::Cancelled);
  EXPECT_LT(std::chrono::steady_clock::now() - cancelled, std::chrono::seconds(1));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  ExpectFolderAsBefore();
  EXPECT_EQ(view.log.lines, Lines{u"> to " + Dir()});
  EXPECT_EQ(view.events.back(), "still");
}

const std::vector<std::string> kListOnly{"/SHA256SUMS", "/SHA256SUMS.sig"};

class ReleaseUpdateLoopback : public InstallationRunLoopback {
 protected:
  // Installs the release from a user of its own, then starts each test's run afresh.
  void InstallFirst() {
    ASSERT_EQ(Run(ServingUser("first")), RunOutcome::Launched);
    before = folder.Contents();
    view = RecordingRunView(folder.path());
  }

  // A user serving the release with the list and signature served before, unchanged.
  FtpTestUser ServingTheSameList() {
    FtpTestUser user = NewUser("again");
    for (const auto& [name, bytes] : release) user.AddFile(name, bytes);
    user.AddFile("SHA256SUMS", served.list);
    user.AddFile("SHA256SUMS.sig", served.signature);
    return user;
  }

  // The side tools stay as they are, each with its line.
  Lines SideToolLines() {
    Lines lines{u"> to " + Dir()};
    for (const std::string& tool : kSideTools) {
      lines.push_back(u"> /" + Utf8ToUtf16(tool));
      lines.push_back(u">   \"Die Zieldatei existiert bereits.\"");
    }
    return lines;
  }
};

TEST_F(ReleaseUpdateLoopback, AnUnchangedReleaseFetchesOnlyTheListAndChangesNothing) {
  InstallFirst();
  // Every file as it was, the record too: not even written again with the same bytes.
  fs::last_write_time(folder.native("VeltranoInst.release"),
                      fs::file_time_type::clock::from_sys(
                          std::chrono::sys_seconds(std::chrono::seconds(1600000000))));
  const auto recordTime = fs::last_write_time(folder.native("VeltranoInst.release"));
  const FtpTestUser user = ServingTheSameList();
  EXPECT_EQ(Run(user), RunOutcome::Launched);
  EXPECT_EQ(Retrieved(user), kListOnly);
  EXPECT_EQ(folder.Contents(), before) << "no dated copy, the record as it was";
  EXPECT_EQ(fs::last_write_time(folder.native("VeltranoInst.release")), recordTime);
  EXPECT_EQ(view.log.lines, SideToolLines());
  ASSERT_EQ(view.launches.size(), 1u) << "the product held as verified is started";
}

TEST_F(ReleaseUpdateLoopback, AReleaseThatChangesOneFileFetchesThatFileAlone) {
  InstallFirst();
  release["dialBook.txt"] = "the new dial book";
  header = ReleaseHeaderLines("1.0.1");
  const FtpTestUser user = ServingUser("changed");
  EXPECT_EQ(Run(user), RunOutcome::Launched);
  EXPECT_EQ(Retrieved(user),
            (std::vector<std::string>{"/SHA256SUMS", "/SHA256SUMS.sig", "/dialBook.txt"}));
  EXPECT_EQ(folder.Read("dialBook.txt"), "the new dial book");
  EXPECT_EQ(folder.Read(DatedCopy("dialBook")), NewContent("dialBook.txt"));
  EXPECT_EQ(folder.Read("VeltranoInst.release"), served.list);
  EXPECT_EQ(folder.Read("VeltranoInst.release.sig"), served.signature);
  // Nothing else moved: the other files as they were, no other dated copy.
  std::map<std::string, std::string> after = folder.Contents();
  after.erase(DatedCopy("dialBook"));
  for (const char* changed : {"dialBook.txt", "VeltranoInst.release", "VeltranoInst.release.sig"}) {
    after.erase(changed);
    before.erase(changed);
  }
  EXPECT_EQ(after, before);
}

TEST_F(ReleaseUpdateLoopback, ADamagedOrMissingFileIsFetchedAgainAndNothingElse) {
  InstallFirst();
  std::string damaged = NewContent("libeay32.dll");
  damaged[damaged.size() / 2] ^= 1;
  folder.Write("libeay32.dll", damaged);
  fs::remove(folder.native("runArgs.txt"));
  const FtpTestUser user = ServingTheSameList();
  EXPECT_EQ(Run(user), RunOutcome::Launched);
  EXPECT_EQ(Retrieved(user), (std::vector<std::string>{"/SHA256SUMS", "/SHA256SUMS.sig",
                                                       "/libeay32.dll", "/runArgs.txt"}));
  // No dated copy: the library has none, and the configuration file was missing.
  EXPECT_EQ(folder.Contents(), before) << "mended, and nothing else changed";
}

TEST_F(ReleaseUpdateLoopback, RefusesAnOlderAnExpiredAForeignAndAHeaderlessListChangingNothing) {
  header = ReleaseHeaderLines("2.10");
  InstallFirst();
  struct Case {
    const char* what;
    std::string header;
    std::u16string reason;
  };
  const Case cases[] = {
      {"older", ReleaseHeaderLines("2.4"), u"Version 2.4 ist älter als die installierte 2.10."},
      {"expired", ReleaseHeaderLines("3", "Veltrano", "2020-02-29"),
       u"Dateiliste gültig bis 2020-02-29."},
      {"foreign", ReleaseHeaderLines("3", "Veltrano Server"), u"Dateiliste für Veltrano Server."},
      {"without a header", "", u"Dateiliste ohne gültigen Kopf."},
  };
  release["Veltrano.exe"] += "changed";
  for (const Case& c : cases) {
    view = RecordingRunView(folder.path());
    header = c.header;
    const FtpTestUser user = ServingUser(std::string("refused") + c.what[0]);
    const std::size_t commandsBefore = user.Commands().size();
    EXPECT_EQ(Run(user), RunOutcome::Stopped) << c.what;
    EXPECT_EQ(folder.Contents(), before) << c.what;
    EXPECT_EQ(Retrieved(user, commandsBefore), kListOnly) << c.what;
    EXPECT_EQ(view.log.lines,
              (Lines{u"> to " + Dir(), u"> /SHA256SUMS", u">   \"" + c.reason + u"\""}))
        << c.what;
    EXPECT_TRUE(view.Did("stop message")) << c.what;
    EXPECT_FALSE(view.Did("launch")) << c.what;
  }
}

TEST_F(ReleaseUpdateLoopback, AListSignedByTheSecondOfTwoTrustedKeysInstalls) {
  VendorKey retired;
  TrustVendor(settings, {&retired, &vendor});
  EXPECT_EQ(Run(ServingUser()), RunOutcome::Launched);
  for (const std::string& name : kInstallNames) EXPECT_TRUE(folder.Read(name) == NewContent(name));
  // And a run that trusts only the retired key takes nothing from the new one.
  TrustVendor(settings, {&retired});
  before = folder.Contents();
  view = RecordingRunView(folder.path());
  EXPECT_EQ(Run(ServingUser("retired")), RunOutcome::Stopped);
  EXPECT_EQ(folder.Contents(), before);
}

}  // namespace
}  // namespace vi
