// The vendor's file list over any bytes: an accepted list has one entry per line that is not
// blank, each with its digest as written and a name without control characters; written out again
// in any of the forms sha256sum reads it reads the same, and so does the list with CRLF line ends.
// Padding past the size limit is refused, and so are a name listed twice and a name that does
// not follow a blank and a blank or '*'. A header that is taken reads the same written out again
// in front of any list, and a key given twice refuses it.

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "core/error.h"
#include "core/text/convert.h"
#include "core/trust/checksum_list.h"
#include "core/trust/release_header.h"
#include "fuzz/fuzz_support.h"

namespace vi {
namespace {

// The list or, when it is refused, the message.
struct Outcome {
  ChecksumList list;
  std::u16string refusal;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

Outcome Parse(std::string_view text) {
  Result<ChecksumList> list = ParseChecksumList(text);
  if (!list) return {{}, list.error().message()};
  return {std::move(*list), {}};
}

// The text with ASCII letters in one case.
std::string InCase(std::string_view text, bool upper) {
  std::string result(text);
  for (char& c : result) {
    const auto byte = static_cast<unsigned char>(c);
    c = static_cast<char>(upper ? std::toupper(byte) : std::tolower(byte));
  }
  return result;
}

std::string Lower(std::string_view text) { return InCase(text, false); }

// The lines that are not blank once one CR at their end is dropped, but for the header's lines
// beginning with "#" before the first of them.
std::size_t FilledLines(std::string_view text) {
  std::size_t filled = 0;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (!line.empty() && !(filled == 0 && line.front() == '#')) ++filled;
  }
  return filled;
}

// The list as sha256sum writes it: text mode, lower-case digits and LF; or binary mode,
// upper-case digits and CRLF.
std::string WrittenOut(const ChecksumList& list, bool binary) {
  std::string text;
  for (const auto& [name, digest] : list) {
    text += (binary ? InCase(HexOf(digest), true) + " *" : HexOf(digest) + "  ") + name +
            (binary ? "\r\n" : "\n");
  }
  return text;
}

std::string WithCrlf(std::string_view text) {
  std::string crlf;
  for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return crlf;
}

void CheckAccepted(std::string_view text, const ChecksumList& list) {
  Require(text.size() <= kMaxChecksumList, "a list over the limit is refused");
  Require(!list.empty(), "an accepted list has an entry");
  Require(list.size() == FilledLines(text), "every line that is not blank is an entry");
  const std::string lower = Lower(text);
  for (const auto& [name, digest] : list) {
    Require(!name.empty() && name.size() <= kMaxChecksumLine - 66, "a name fits its line");
    Require(std::ranges::none_of(name, [](char c) { return static_cast<std::uint8_t>(c) < 0x20; }),
            "a name holds no control character");
    const std::string line = HexOf(digest) + "  " + Lower(name);
    const std::string binaryLine = HexOf(digest) + " *" + Lower(name);
    Require(lower.find(line) != lower.npos || lower.find(binaryLine) != lower.npos,
            "the digest is the one written before the name");
  }
  for (const bool binary : {false, true}) {
    Require(Parse(WrittenOut(list, binary)) == Outcome{list, {}},
            "the list written out reads the same");
  }
  std::string padded(text);
  padded.resize(kMaxChecksumList, '\n');
  Require(Parse(padded) == Outcome{list, {}}, "blank lines up to the limit change nothing");
  padded.push_back('\n');
  Require(Parse(padded).refusal == u"Die Dateiliste ist zu groß.", "one byte more is refused");

  const auto& [name, digest] = *list.begin();
  for (int marker = 0; marker < 256; ++marker) {
    const std::string line = HexOf(digest) + ' ' + static_cast<char>(marker) + name;
    Require(Parse(line).refusal.empty() == (marker == ' ' || marker == '*'),
            "a name follows a blank and a blank or '*'");
  }
  Sha256Digest other = digest;
  other[0] ^= 1;
  const std::string twice = std::string(text) + "\n" + HexOf(other) + " *" + name + "\n";
  if (twice.size() <= kMaxChecksumList) {
    Require(Parse(twice).refusal.ends_with(u"die Datei ist zweimal aufgeführt."),
            "a name listed twice is refused");
  }
}

void CheckHeader(const ReleaseHeader& header) {
  Require(!header.product.empty(), "a header names its product");
  Require(ParseReleaseVersion(header.version) == header.versionNumbers,
          "the version is as written");
  Require(ParseReleaseDate(header.expires) == header.expiresDay, "the date is as written");
  // CRLF line ends, so that a value's own last CR stays its own.
  const std::string lines = "# expires: " + header.expires + "\r\n# product: " + header.product +
                            "\r\n# version: " + header.version + "\r\n";
  const std::optional<ReleaseHeader> again = ParseReleaseHeader(lines + "0  x\n# product: y\n");
  Require(again && again->product == header.product && again->version == header.version &&
              again->expires == header.expires,
          "the header written out reads the same, whatever follows its lines");
  Require(!ParseReleaseHeader(lines + lines), "a key given twice refuses the header");
}

}  // namespace
}  // namespace vi

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vi;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Outcome outcome = Parse(text);
  if (outcome.refusal.empty()) CheckAccepted(text, outcome.list);
  if (const std::optional<ReleaseHeader> header = ParseReleaseHeader(text)) CheckHeader(*header);

  std::string lf(text);
  std::erase(lf, '\r');
  const std::string crlf = WithCrlf(lf);
  if (crlf.size() <= kMaxChecksumList) {
    Require(Parse(lf) == Parse(crlf), "CRLF line ends read as LF ones");
  }
  return 0;
}
