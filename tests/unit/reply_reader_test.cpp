/*
 * Feeds bytes to a ReplyReader and takes replies out with Next, which has three outcomes: a reply,
 * an empty result while more bytes are needed, or an error for bytes that cannot be a reply. Bytes
 * left over stay in the reader for the next call, so the way the input is cut must not change the
 * result. The limits on line and reply length are tried at their edges. The last tests cover
 * ReplyForMessage, which turns a server's text into one line fit for a message or the log list.
 */
#include "core/ftp/reply_reader.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/error.h"
#include "core/render/markup_line.h"
#include "core/text/convert.h"
#include "unit/support/results.h"

namespace vi {
namespace {

struct Expected {
  int code;
  std::string text;
};

struct SplitCase {
  const char* name;
  std::string bytes;
  std::vector<Expected> replies;
};

// The next reply of bytes that must be well-formed.
std::optional<FtpReply> Next(ReplyReader& reader) { return ValueOf(reader.Next()); }

// Why the reader refuses its bytes.
std::string Refusal(ReplyReader& reader) { return Utf16ToUtf8(FailureOf(reader.Next())); }

// Stops at the first empty result, which means that the reader waits for more, not that the input
// was bad.
std::vector<FtpReply> DrainAll(ReplyReader& reader) {
  std::vector<FtpReply> replies;
  while (auto reply = Next(reader)) replies.push_back(*reply);
  return replies;
}

void ExpectReplies(const std::vector<FtpReply>& got, const std::vector<Expected>& expected) {
  // An assertion, because the loop indexes both vectors with the same counter.
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].code, expected[i].code) << i;
    EXPECT_EQ(got[i].text, expected[i].text) << i;
  }
}

// The expected text keeps the code on its lines, joins them with a bare LF and has no line end at
// the close. In the long case 220-dashed, 221 other code, 220 alone and 2200 all fail to end the
// reply, since only "220" followed by a blank does.
const std::vector<SplitCase> kSplitCases = {
    {"single line", "220 Ready\r\n", {{220, "220 Ready"}}},
    {"empty text", "220 \r\n", {{220, "220 "}}},
    {"bare line feeds", "230-a\n230 b\n", {{230, "230-a\n230 b"}}},
    {"only the same code and a blank ends a multi-line reply",
     "220-Hello\r\n 220 padded\r\n220-dashed\r\n221 other code\r\n220\r\n2200 four digits\r\n"
     "\r\n220 End\r\n",
     {{220,
       "220-Hello\n 220 padded\n220-dashed\n221 other code\n220\n2200 four digits\n\n220 End"}}},
    {"replies back to back",
     "150 Go\r\n226 Done\r\n221 Bye\r\n",
     {{150, "150 Go"}, {226, "226 Done"}, {221, "221 Bye"}}},
    {"unfinished reply waits", "226 Done\r\n230-more to come\r\n", {{226, "226 Done"}}},
};

// GoogleTest finds this by the parameter's type and prints the case name instead of raw bytes.
void PrintTo(const SplitCase& split, std::ostream* out) { *out << split.name; }

class ReplySplitting : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ReplySplitting, GivesTheSameRepliesWholeOrByteByByte) {
  ReplyReader whole;
  whole.Feed(GetParam().bytes);
  ExpectReplies(DrainAll(whole), GetParam().replies);

  ReplyReader bytewise;
  std::vector<FtpReply> replies;
  for (const char byte : GetParam().bytes) {
    bytewise.Feed(std::string_view(&byte, 1));
    // Drained after every single byte, so the reader must keep half a code, a lone CR or an open
    // multi-line reply from one call to the next.
    for (const FtpReply& reply : DrainAll(bytewise)) replies.push_back(reply);
  }
  ExpectReplies(replies, GetParam().replies);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplySplitting, ::testing::ValuesIn(kSplitCases),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& c : name) {
                             // Test names may hold only letters, digits and underscores: "single
                             // line" becomes single_line. The cast matters because isalnum is
                             // undefined for negative values.
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

TEST(ReplyReader, KeepsBytesAfterAReplyForTheNextOne) {
  ReplyReader reader;
  // The trailing 22 is no error yet; with the next piece it becomes 226.
  reader.Feed("150 Go\r\n22");
  ASSERT_EQ(Next(reader)->code, 150);
  EXPECT_FALSE(Next(reader));
  reader.Feed("6 Done\r\n");
  const auto reply = Next(reader);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->text, "226 Done");
}

TEST(ReplyReader, RefusesWhatIsNoReply) {
  // A first line needs three digits and then a blank or a hyphen. A bare 220 is refused here,
  // although it may stand inside a multi-line reply.
  for (const char* bytes : {"hello\r\n", "\r\n", "22 short\r\n", "220\r\n", "220x text\r\n",
                            "2200 four digits\r\n", "620 no such class\r\n", "A20 letter\r\n"}) {
    ReplyReader reader;
    reader.Feed(bytes);
    // rfind with position 0 tests for a prefix, so the part after the colon is left open.
    EXPECT_EQ(Refusal(reader).rfind("Ungültige Antwort des FTP-Servers (kein Antwortcode): ", 0),
              0u)
        << bytes;
  }
}

TEST(ReplyReader, LimitsTheLengthOfALine) {
  // The code and its blank take 4 characters, so the line is exactly kMaxLineLength long; CR and
  // LF do not count.
  const std::string longest = "200 " + std::string(ReplyReader::kMaxLineLength - 4, 'x');
  ReplyReader fits;
  fits.Feed(longest + "\r\n");
  EXPECT_EQ(Next(fits)->text, longest);

  constexpr std::string_view kTooLong = "Ungültige Antwort des FTP-Servers (Zeile zu lang): ";
  ReplyReader tooLong;
  tooLong.Feed(longest + "x\r\n");
  EXPECT_EQ(Refusal(tooLong).rfind(kTooLong, 0), 0u);

  ReplyReader endless;  // no line end in sight
  // Refused without waiting for a line end, or a server that never sends one could make the buffer
  // grow without bound.
  endless.Feed(std::string(ReplyReader::kMaxLineLength + 1, 'x'));
  EXPECT_EQ(Refusal(endless).rfind(kTooLong, 0), 0u);
}

// The longest line and one byte more, fed in two pieces at every split: the pieces must not
// change the verdict, a CR that waits for its LF included.
TEST(ReplyReader, DecidesOnALongLineAlikeHoweverItArrives) {
  const std::string longest = "200 " + std::string(ReplyReader::kMaxLineLength - 4, 'x');
  for (const bool fits : {true, false}) {
    // Cut between CR and LF, the good line shows kMaxLineLength + 1 bytes, as many as the bad line
    // has before its CR. Length alone must not decide there.
    const std::string bytes = (fits ? longest : longest + "x") + "\r\n";
    for (std::size_t split = 1; split < bytes.size(); ++split) {
      ReplyReader reader;
      reader.Feed(bytes.substr(0, split));
      Result<std::optional<FtpReply>> reply = reader.Next();
      // Only an empty result calls for the second piece; a reply or a refusal after the first is
      // already the verdict.
      if (reply && !*reply) {
        reader.Feed(bytes.substr(split));
        reply = reader.Next();
      }
      const bool accepted = reply && reply->has_value();
      ASSERT_EQ(accepted, fits) << "split after " << split << " of " << bytes.size();
    }
  }
}

TEST(ReplyReader, LimitsTheSizeOfAReply) {
  ReplyReader reader;
  reader.Feed("220-start\r\n");
  const std::string line = std::string(1000, 'x') + "\r\n";
  // No line begins with "220 ", so the reply stays open while the bytes fed pass kMaxReplySize.
  for (std::size_t size = 0; size <= ReplyReader::kMaxReplySize; size += line.size()) {
    reader.Feed(line);
  }
  EXPECT_EQ(Refusal(reader).rfind("Ungültige Antwort des FTP-Servers (Antwort zu lang): ", 0), 0u);
}

TEST(ReplyForMessage, PutsTheReplyOnOneLineWithoutControlCharacters) {
  // The line feed becomes a blank, while tab and escape vanish without one: "such", tab, "file"
  // turns into "suchfile", and of the colour sequence only [0m is left.
  EXPECT_EQ(ReplyForMessage({550, "550-No\n550 such\tfile\x1b[0m"}), u"550-No 550 suchfile[0m");
  // C3 BC is UTF-8 for ü; FF can never occur in UTF-8 and becomes the replacement character.
  EXPECT_EQ(ReplyForMessage({550, "550 Datei \xC3\xBC \xFF"}), u"550 Datei ü \uFFFD");
}

// The log list draws its lines as markup: a server must not recolour or move them.
TEST(ReplyForMessage, LeavesNoDrawingCodeOfTheLogList) {
  const std::u16string shown =
      ReplyForMessage({550, Utf16ToUtf8(u"550 \u00afRred \u00a1Cface \u00fd\u0009x \u00ffright")});
  // The drawing codes are replaced and the letters after them stay as plain text. The tab after
  // the third code is dropped, so that code's mark stands directly before the x.
  EXPECT_EQ(shown, u"550 \uFFFDRred \uFFFDCface \uFFFDx \uFFFDright");
  for (const char16_t unit : shown) EXPECT_FALSE(IsDrawingCode(unit)) << int(unit);
}

}  // namespace
}  // namespace vi
