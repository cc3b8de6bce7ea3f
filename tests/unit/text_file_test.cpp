// Text files as the program writes them: the system's ANSI code page, CR LF line ends.

#include "core/fs/text_file.h"

#include <gtest/gtest.h>

#include "platform/text_encoding.h"
#include "support/fake_file_system.h"

namespace vi {
namespace {

TEST(WriteTextFile, AnsiTextWithLineEndReplacingTheFile) {
  FakeFileSystem files;
  files.files[u"c:\\a.txt"] = "older and longer content";
  // The line break inside the text stays as it is and one more is added at the end. The old
  // content is longer, so a file not cut first would show its tail.
  EXPECT_TRUE(WriteTextFile(u"Grüße 5 €\r\nx", u"c:\\a.txt", files));
  EXPECT_EQ(files.files[u"c:\\a.txt"], ToAnsiCodePage(u"Grüße 5 €") + "\r\nx\r\n");
}

TEST(WriteTextFile, FailureIsReportedOnlyAsResult) {
  FakeFileSystem files;
  files.files[u"c:\\a.txt"] = "kept";
  files.locked.insert(u"c:\\a.txt");
  EXPECT_FALSE(WriteTextFile(u"x", u"c:\\a.txt", files));
  EXPECT_EQ(files.files[u"c:\\a.txt"], "kept");
}

TEST(WriteTextFile, FullMediumIsAFailure) {
  FakeFileSystem files;
  // Three bytes hold "abc" but not the CR LF after it, so the write fails late and the part
  // already written remains.
  files.spaceLeft = 3;
  EXPECT_FALSE(WriteTextFile(u"abc", u"c:\\a.txt", files));
  EXPECT_EQ(files.files[u"c:\\a.txt"], "abc");
}

TEST(ToAnsiCodePage, LatinTextKeptOtherCharactersQuestioned) {
  EXPECT_EQ(ToAnsiCodePage(u"abc 123 |"), "abc 123 |");
  EXPECT_EQ(ToAnsiCodePage(u"é"), "\xE9");
  // The characters Windows-1252 has between 0x80 and 0x9F; the gaps at 81, 8D, 8F, 90 and 9D are
  // unassigned there.
  EXPECT_EQ(ToAnsiCodePage(u"€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ"),
            "\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E\x91\x92\x93\x94\x95\x96\x97"
            "\x98\x99\x9A\x9B\x9C\x9E\x9F");
  EXPECT_EQ(ToAnsiCodePage(u"\u4E2D"), "?");
}

}  // namespace
}  // namespace vi
