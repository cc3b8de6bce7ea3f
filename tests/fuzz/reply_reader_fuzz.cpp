// The reply reader splits the same bytes into the same replies however the connection cuts them,
// and every reply it returns is well formed.

#include <random>
#include <string_view>
#include <vector>

#include "core/error.h"
#include "core/ftp/reply_reader.h"
#include "fuzz/fuzz_support.h"

namespace vi {
namespace {

struct Outcome {
  std::vector<FtpReply> replies;
  bool refused = false;

  bool operator==(const Outcome& other) const {
    if (refused != other.refused || replies.size() != other.replies.size()) return false;
    for (std::size_t i = 0; i < replies.size(); ++i) {
      if (replies[i].code != other.replies[i].code || replies[i].text != other.replies[i].text) {
        return false;
      }
    }
    return true;
  }
};

bool StartsWithCode(std::string_view line, int code, char then) {
  return line.size() >= 4 && line.substr(0, 3) == std::to_string(code) && line[3] == then;
}

void CheckWellFormed(const FtpReply& reply) {
  Require(reply.code >= 100 && reply.code <= 599, "the code lies in 100..599");
  Require(reply.text.size() <= ReplyReader::kMaxReplySize, "the reply stays within its limit");
  const std::string_view text = reply.text;
  const std::size_t firstEnd = text.find('\n');
  const std::string_view last = text.substr(text.rfind('\n') + 1);
  if (firstEnd == std::string_view::npos) {
    Require(StartsWithCode(text, reply.code, ' '), "a one-line reply is \"ddd text\"");
  } else {
    Require(StartsWithCode(text, reply.code, '-'), "a multi-line reply begins \"ddd-\"");
    Require(StartsWithCode(last, reply.code, ' '), "a multi-line reply ends \"ddd \"");
  }
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    Require(end - start <= ReplyReader::kMaxLineLength, "no line is longer than its limit");
    start = end + 1;
  }
}

// Takes every reply the reader has ready; false once it refused the bytes.
bool Drain(ReplyReader& reader, Outcome& outcome) {
  for (;;) {
    Result<std::optional<FtpReply>> reply = reader.Next();
    if (!reply) {
      outcome.refused = true;
      return false;
    }
    if (!*reply) return true;
    CheckWellFormed(**reply);
    outcome.replies.push_back(std::move(**reply));
  }
}

}  // namespace
}  // namespace vi

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vi;
  FuzzedDataProvider input(data, size);
  std::minstd_rand cuts(input.ConsumeIntegral<std::uint32_t>());
  const std::string bytes = input.ConsumeRemainingBytesAsString();

  Outcome whole;
  ReplyReader wholeReader;
  wholeReader.Feed(bytes);
  Drain(wholeReader, whole);

  // Pieces of a few bytes and pieces of several kilobytes, as a connection delivers them.
  Outcome pieces;
  ReplyReader piecesReader;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t most = cuts() % 2 == 0 ? 16 : 8192;
    const std::size_t piece = std::min<std::size_t>(1 + cuts() % most, bytes.size() - at);
    piecesReader.Feed(std::string_view(bytes).substr(at, piece));
    at += piece;
    if (!Drain(piecesReader, pieces)) break;
  }
  Require(pieces == whole, "the same replies whether the bytes come whole or in pieces");

  // Byte by byte: a cut at every place at once.
  Outcome bytewise;
  ReplyReader bytewiseReader;
  for (const char byte : bytes) {
    bytewiseReader.Feed(std::string_view(&byte, 1));
    if (!Drain(bytewiseReader, bytewise)) break;
  }
  Require(bytewise == whole, "the same replies whether the bytes come whole or byte by byte");
  return 0;
}
