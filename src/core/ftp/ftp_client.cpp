#include "core/ftp/ftp_client.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "core/error.h"
#include "core/ftp/passive_reply.h"
#include "core/net/network_error.h"
#include "core/text/convert.h"

namespace vi {
namespace {

// One buffer per transfer: memory does not grow with the file.
constexpr std::size_t kTransferBufferSize = 256 * 1024;
// How long a closing reply may take after a transfer broke off or at QUIT.
constexpr milliseconds kGraceTimeout{5'000};
// "Wait a moment" replies before the greeting; a server that keeps sending them is not ready.
constexpr int kMaxPreliminaryReplies = 5;

// The text as it goes on a command line; CR, LF and NUL would end or split the command.
Result<std::string> CommandArgument(std::u16string_view text, std::u16string_view what) {
  if (text.find_first_of(std::u16string_view(u"\r\n\0", 3)) != std::u16string_view::npos) {
    return InstallerError("Unzulässiges Steuerzeichen "_w + std::u16string(what) + u".");
  }
  return Utf16ToUtf8(text);
}

std::u16string Quoted(const FtpReply& reply) { return u" (" + ReplyForMessage(reply) + u")"; }

// A refusal by the server: `message` already quotes the reply.
InstallerError RefusedBy(const FtpReply& reply, std::u16string message) {
  return FtpError(std::move(message), FaultOfReply(reply.code), reply.code);
}

std::u16string ByteCount(std::int64_t received, std::optional<std::int64_t> size) {
  std::u16string text = Decimal(received);
  if (size) text += u" von " + Decimal(*size);
  return text + u" Bytes";
}

std::u16string BrokenOff(std::u16string_view path, std::int64_t received,
                         std::optional<std::int64_t> size, std::u16string_view reason) {
  return "Übertragung von "_w + std::u16string(path) + " abgebrochen nach "_w +
         ByteCount(received, size) + u": " + std::u16string(reason);
}

// The largest file a server may announce; anything larger is no file it could send.
constexpr std::int64_t kMaxAnnouncedSize = std::int64_t{1} << 40;

// The size of a 213 reply to SIZE; nothing when the text is no number, and more than
// kMaxAnnouncedSize for any longer number.
std::optional<std::int64_t> ParseSize(std::string_view text) {
  text.remove_prefix(std::min<std::size_t>(4, text.size()));  // "213 "
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  std::int64_t size = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    if (size <= kMaxAnnouncedSize) size = size * 10 + (c - '0');
  }
  return size;
}

}  // namespace

FtpClient::FtpClient(Network& network, FtpOptions options) : network_(network), options_(options) {}

Status FtpClient::Connect(const FtpEndpoint& endpoint) {
  const Result<std::string> user = CommandArgument(endpoint.user, "im Benutzernamen"_w);
  if (!user) return user.error();
  const Result<std::string> password = CommandArgument(endpoint.password, u"im Kennwort");
  if (!password) return password.error();
  Disconnect();
  epsvRefused_ = false;
  control_.Conceal(*password);
  Result<std::unique_ptr<TcpConnection>> connection = network_.Connect(
      Utf16ToUtf8(endpoint.host), endpoint.port, options_.connectTimeout, options_.cancel);
  if (!connection) return connection.error();
  control_.Open(std::move(*connection));
  Status loggedIn = LogIn(*user, *password);
  if (!loggedIn) control_.Close();
  return loggedIn;
}

Status FtpClient::LogIn(const std::string& user, const std::string& password) {
  Result<FtpReply> greeting = control_.Read(options_.idleTimeout);
  for (int waits = 0; greeting && greeting->Preliminary(); ++waits) {
    if (waits == kMaxPreliminaryReplies) return Unexpected(*greeting);
    greeting = control_.Read(options_.idleTimeout);
  }
  if (!greeting) return greeting.error();
  if (!greeting->Positive()) {
    return RefusedBy(*greeting,
                     "Der FTP-Server nimmt keine Verbindung an"_w + Quoted(*greeting) + u".");
  }
  Result<FtpReply> reply = Command("USER " + user);
  if (reply && reply->code == 331) reply = Command("PASS " + password);
  if (!reply) return reply.error();
  if (reply->code == 230 || reply->code == 202) return {};
  if (reply->Negative() || reply->code == 332) {
    return RefusedBy(*reply, "Anmeldung am FTP-Server abgelehnt"_w + Quoted(*reply) + u".");
  }
  return Unexpected(*reply);
}

Status FtpClient::ChangeDir(std::u16string_view path) {
  const Result<std::string> argument = CommandArgument(path, u"im Pfad");
  if (!argument) return argument.error();
  const Result<FtpReply> reply = Command("CWD " + *argument);
  if (!reply) return reply.error();
  if (reply->Positive()) return {};
  if (reply->Negative()) {
    return RefusedBy(*reply, "Wechsel in das Verzeichnis "_w + std::u16string(path) + u" abgelehnt" +
                                 Quoted(*reply) + u".");
  }
  return Unexpected(*reply);
}

Status FtpClient::SetBinary() {
  const Result<FtpReply> reply = Command("TYPE I");
  if (!reply) return reply.error();
  if (reply->Positive()) return {};
  if (reply->Negative()) {
    return RefusedBy(*reply, "Binäre Übertragung abgelehnt"_w + Quoted(*reply) + u".");
  }
  return Unexpected(*reply);
}

Result<std::optional<std::int64_t>> FtpClient::Size(std::u16string_view remotePath) {
  const Result<std::string> path = CommandArgument(remotePath, u"im Pfad");
  if (!path) return path.error();
  return RemoteSize(*path);
}

Status FtpClient::Retrieve(std::u16string_view remotePath, ByteSink& sink,
                           TransferProgress progress, std::int64_t held) {
  const Result<std::string> path = CommandArgument(remotePath, u"im Pfad");
  if (!path) return path.error();
  const Result<std::optional<std::int64_t>> announced = RemoteSize(*path);
  if (!announced) return announced.error();
  const std::optional<std::int64_t> size = *announced;
  Result<std::unique_ptr<TcpConnection>> data = OpenDataConnection();
  if (!data) return data.error();

  std::int64_t received = held;
  Result<bool> resumed = false;
  if (held > 0 && !(size && held > *size)) resumed = RestartAt(held);
  if (!resumed) return resumed.error();
  if (*resumed) {
    progress(received, size);
  } else if (held > 0) {
    if (Status rewound = sink.Rewind(); !rewound) return rewound;
    received = 0;
  }
  const Result<FtpReply> start = Command("RETR " + *path);
  if (!start) return start.error();
  if (start->Negative()) {
    return RefusedBy(*start, (start->code == 550 ? "Datei nicht gefunden: "_w
                                                 : "Der FTP-Server verweigert die Datei "_w) +
                                 std::u16string(remotePath) + Quoted(*start));
  }
  if (!start->Preliminary()) return Unexpected(*start);

  Status arrived = ReceiveFile(remotePath, **data, sink, progress, size, received);
  data->reset();
  if (!arrived) {
    const std::optional<NetFailure> failure = arrived.error().netFailure();
    AbandonTransfer(failure == NetFailure::Cancelled);
    if (!failure) return arrived;
    return FtpError(BrokenOff(remotePath, received, size, arrived.error().message()),
                    FaultOfNetwork(*failure));
  }

  const Result<FtpReply> done = control_.Read(options_.idleTimeout);
  if (!done) return done.error();
  if (done->Negative()) {
    return RefusedBy(*done, BrokenOff(remotePath, received, size, ReplyForMessage(*done)));
  }
  if (done->code != 226 && done->code != 250) return Unexpected(*done);
  if (size && received < *size) {
    // The data connection ended early: what is missing may still come.
    return FtpError("Übertragung von "_w + std::u16string(remotePath) + " unvollständig: "_w +
                        Decimal(received) + " Bytes empfangen, angekündigt waren "_w +
                        Decimal(*size) + u".",
                    FtpFault::ConnectionLost);
  }
  return {};
}

// Receives until the server closes the data connection. Fails as soon as more bytes come than
// the server announced, or once the bytes that arrived are too few for the time taken.
Status FtpClient::ReceiveFile(std::u16string_view path, TcpConnection& data, ByteSink& sink,
                              TransferProgress progress, std::optional<std::int64_t> size,
                              std::int64_t& received) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  const std::int64_t first = received;
  std::vector<char> buffer(kTransferBufferSize);
  for (;;) {
    const Result<std::size_t> got =
        data.Receive(buffer.data(), buffer.size(), options_.idleTimeout);
    if (!got) return got.error();
    if (*got == 0) return {};
    if (size && received + static_cast<std::int64_t>(*got) > *size) {
      return InstallerError("Übertragung von "_w + std::u16string(path) +
                            " fehlerhaft: mehr als die angekündigten "_w + Decimal(*size) +
                            u" Bytes.");
    }
    if (Status written = sink.Write(buffer.data(), *got); !written) return written;
    received += static_cast<std::int64_t>(*got);
    progress(received, size);
    if (TooSlow(received - first, std::chrono::duration_cast<milliseconds>(Clock::now() - start))) {
      return FtpError("Zeitüberschreitung: die Datei kommt langsamer als "_w +
                          Decimal(options_.minimumRate) + " Bytes je Sekunde."_w,
                      FtpFault::TimedOut);
    }
  }
}

// Every try may take the idle time-out; after that, what arrived must average the minimum rate.
// What the server announced extends nothing.
bool FtpClient::TooSlow(std::int64_t arrived, milliseconds elapsed) const {
  // In floating point, where no product of these overflows.
  return elapsed > options_.idleTimeout &&
         static_cast<double>(arrived) * 1000 <
             static_cast<double>(elapsed.count()) * static_cast<double>(options_.minimumRate);
}

// After a transfer broke off on our side the server answers the RETR once it notices; reading
// that answer keeps the session in step. When it does not come, or the user stopped, the
// session ends.
void FtpClient::AbandonTransfer(bool cancelled) noexcept {
  if (cancelled) {
    control_.Close();
    return;
  }
  const Result<FtpReply> reply = control_.Read(GraceTimeout());
  if (!reply || (!reply->Positive() && !reply->Negative())) control_.Close();
}

Result<std::optional<std::int64_t>> FtpClient::RemoteSize(const std::string& path) {
  const Result<FtpReply> reply = Command("SIZE " + path);
  if (!reply) return reply.error();
  if (reply->code == 213) {
    // No server sends a file that large: it is out of its mind or not one.
    const std::optional<std::int64_t> size = ParseSize(reply->text);
    if (size > kMaxAnnouncedSize) return Unexpected(*reply);
    return size;
  }
  // Not offered or not for this file: the RETR that follows tells what is wrong.
  if (reply->Negative()) return std::optional<std::int64_t>();
  return Unexpected(*reply);
}

// True when the server will continue after `offset` bytes (REST, RFC 3659).
Result<bool> FtpClient::RestartAt(std::int64_t offset) {
  const Result<FtpReply> reply = Command("REST " + Utf16ToUtf8(Decimal(offset)));
  if (!reply) return reply.error();
  if (reply->Intermediate()) return true;
  if (reply->Negative()) return false;
  return Unexpected(*reply);
}

Result<std::uint16_t> FtpClient::PassivePortOfServer() {
  if (!epsvRefused_) {
    const Result<FtpReply> reply = Command("EPSV");
    if (!reply) return reply.error();
    if (reply->code == 229) {
      if (const auto port = ExtendedPassivePort(reply->text)) return *port;
      return Unexpected(*reply);
    }
    if (reply->code / 100 != 5) {
      if (reply->Negative()) {
        return RefusedBy(*reply,
                         "Der FTP-Server verweigert die Datenverbindung"_w + Quoted(*reply) + u".");
      }
      return Unexpected(*reply);
    }
    epsvRefused_ = true;
  }
  const Result<FtpReply> reply = Command("PASV");
  if (!reply) return reply.error();
  if (reply->code == 227) {
    if (const auto port = PassivePort(reply->text)) return *port;
    return Unexpected(*reply);
  }
  if (reply->Negative()) {
    return RefusedBy(*reply,
                     "Der FTP-Server verweigert die Datenverbindung"_w + Quoted(*reply) + u".");
  }
  return Unexpected(*reply);
}

// The data connection goes to the server we are talking to, whatever address a 227 names: a
// server must not send us to a third host, nor an unknown address to this machine.
Result<std::unique_ptr<TcpConnection>> FtpClient::OpenDataConnection() {
  const Result<std::uint16_t> port = PassivePortOfServer();
  if (!port) return port.error();
  const std::string server = control_.PeerAddress();
  if (server.empty()) {
    return InstallerError("Keine Datenverbindung zum FTP-Server: seine Adresse ist unbekannt."_w);
  }
  Result<std::unique_ptr<TcpConnection>> data =
      network_.Connect(server, *port, options_.connectTimeout, options_.cancel);
  if (data) return data;
  const std::optional<NetFailure> failure = data.error().netFailure();
  if (failure == NetFailure::Cancelled) {
    control_.Close();
    return data;
  }
  if (!failure) return data;
  return FtpError("Keine Datenverbindung zum FTP-Server: "_w + data.error().message(),
                  FaultOfNetwork(*failure));
}

Result<FtpReply> FtpClient::Command(std::string_view command) {
  if (Status sent = control_.Send(command, options_.idleTimeout); !sent) {
    return std::move(sent).error();
  }
  Result<FtpReply> reply = control_.Read(options_.idleTimeout);
  if (!reply) return reply;
  if (!control_.IsOpen()) {
    return RefusedBy(*reply, "Der FTP-Server hat die Verbindung beendet"_w + Quoted(*reply) + u".");
  }
  return reply;
}

InstallerError FtpClient::Unexpected(const FtpReply& reply) {
  control_.Close();
  return InstallerError("Unerwartete Antwort des FTP-Servers"_w + Quoted(reply) + u".");
}

Status FtpClient::Quit() {
  if (!control_.IsOpen()) return {};
  Result<FtpReply> reply = FtpReply{};
  if (Status sent = control_.Send("QUIT", GraceTimeout()); sent) {
    reply = control_.Read(GraceTimeout());
  } else {
    reply = std::move(sent).error();
  }
  control_.Close();
  if (!reply) return reply.error();
  if (reply->code / 100 != 2) {
    return RefusedBy(*reply,
                     "Der FTP-Server hat die Abmeldung nicht bestätigt"_w + Quoted(*reply) + u".");
  }
  return {};
}

void FtpClient::Disconnect() noexcept {
  // Closing is all that matters now.
  static_cast<void>(Quit());
}

milliseconds FtpClient::GraceTimeout() const {
  return std::min(options_.idleTimeout, kGraceTimeout);
}

}  // namespace vi
