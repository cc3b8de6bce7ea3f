#include "core/shell/removal_script.h"

#include <gtest/gtest.h>

#include "core/fs/make_directory.h"
#include "core/fs/text_file.h"
#include "core/ui/modal_result.h"
#include "platform/text_encoding.h"
#include "support/fake_file_system.h"
#include "support/memory_list_box.h"

namespace vi {
namespace {

TEST(MakeDirectory, CodesAndErrorMessage) {
  FakeFileSystem files;
  files.directories.insert(u"c:\\there");
  files.makeDirectoryErrors[u"c:\\denied"] = 5;
  std::vector<std::u16string> messages;
  const ShowMessage show = [&](std::u16string_view text) { messages.emplace_back(text); };

  EXPECT_EQ(MakeDirectory(u"c:\\new", true, files, show), kDirectoryCreated);
  EXPECT_TRUE(files.IsDirectory(u"c:\\new"));
  EXPECT_EQ(MakeDirectory(u"c:\\there", true, files, show), kDirectoryExists);
  EXPECT_EQ(MakeDirectory(u"c:\\denied", false, files, show), 5);
  EXPECT_TRUE(messages.empty());

  EXPECT_EQ(MakeDirectory(u"c:\\no\\sub", true, files, show), 3);
  EXPECT_EQ(messages, std::vector<std::u16string>{u"Error mkdir  c:\\no\\sub  IO: 3"});
}

TEST(MakeDirectoryLogged, AppendsOutcomeWithoutSelecting) {
  FakeFileSystem files;
  files.files[u"c:\\file"] = "x";
  MemoryListBox list({u"C:\\temp"});
  list.selected = 0;

  EXPECT_TRUE(MakeDirectoryLogged(u"c:\\new", list, files));
  EXPECT_TRUE(MakeDirectoryLogged(u"c:\\new", list, files));
  EXPECT_TRUE(MakeDirectoryLogged(u"c:\\file", list, files));  // a file of that name exists
  EXPECT_FALSE(MakeDirectoryLogged(u"c:\\no\\sub", list, files));
  EXPECT_EQ(list.lines,
            (std::vector<std::u16string>{u"C:\\temp", u"c:\\new created", u"c:\\new exists",
                                         u"c:\\file exists", u"c:\\no\\sub mkdir error"}));
  EXPECT_EQ(list.selected, 0);
}

TEST(WriteTextFile, AnsiTextWithLineEndReplacingTheFile) {
  FakeFileSystem files;
  files.files[u"c:\\a.txt"] = "older and longer content";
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
  files.spaceLeft = 3;
  EXPECT_FALSE(WriteTextFile(u"abc", u"c:\\a.txt", files));
  EXPECT_EQ(files.files[u"c:\\a.txt"], "abc");
}

TEST(ToAnsiCodePage, LatinTextKeptOtherCharactersQuestioned) {
  EXPECT_EQ(ToAnsiCodePage(u"abc 123 |"), "abc 123 |");
  EXPECT_EQ(ToAnsiCodePage(u"é"), "\xE9");
  EXPECT_EQ(ToAnsiCodePage(u"€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ"),
            "\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E\x91\x92\x93\x94\x95\x96\x97"
            "\x98\x99\x9A\x9B\x9C\x9E\x9F");
  EXPECT_EQ(ToAnsiCodePage(u"\u4E2D"), "?");
}

TEST(RemovalScript, SevenFixedLines) {
  EXPECT_EQ(kRemovalScript.size(), 85u);
  EXPECT_TRUE(kRemovalScript.ends_with(u"\r\nrmdir /S /Q "));
}

class AcceptTermsTest : public testing::Test {
 protected:
  const std::string kScriptBytes =
      "@echo off\r\necho bye bye\r\necho (can not remove icons)\r\npause\r\ncd..\r\ncd..\r\n"
      "rmdir /S /Q \r\n";
  FakeFileSystem files;
  MemoryListBox list;
};

TEST_F(AcceptTermsTest, CreatesFolderAndWritesScript) {
  EXPECT_TRUE(AcceptTermsAndWriteRemover(ModalAnswer::Ok, list, files));
  EXPECT_EQ(list.lines, std::vector<std::u16string>{u"c:\\temp created"});
  EXPECT_EQ(files.files[u"c:\\temp\\remove.bat"], kScriptBytes);
  EXPECT_EQ(kScriptBytes.size(), 87u);
}

TEST_F(AcceptTermsTest, ReplacesScriptInExistingFolder) {
  files.directories.insert(u"c:\\temp");
  files.files[u"c:\\temp\\remove.bat"] = std::string(200, 'x');
  EXPECT_TRUE(AcceptTermsAndWriteRemover(ModalAnswer::Ok, list, files));
  EXPECT_EQ(list.lines, std::vector<std::u16string>{u"c:\\temp exists"});
  EXPECT_EQ(files.files[u"c:\\temp\\remove.bat"], kScriptBytes);
}

TEST_F(AcceptTermsTest, FolderThatCannotBeCreatedWritesNothing) {
  files.makeDirectoryErrors[u"c:\\temp"] = 5;
  files.directories.insert(u"c:\\temp");  // even where the file could be written
  EXPECT_TRUE(AcceptTermsAndWriteRemover(ModalAnswer::Ok, list, files));
  EXPECT_EQ(list.lines, std::vector<std::u16string>{u"c:\\temp mkdir error"});
  EXPECT_FALSE(files.files.contains(u"c:\\temp\\remove.bat"));
}

TEST_F(AcceptTermsTest, FileInPlaceOfFolderStillAccepted) {
  files.files[u"c:\\temp"] = "a file";
  EXPECT_TRUE(AcceptTermsAndWriteRemover(ModalAnswer::Ok, list, files));
  EXPECT_EQ(list.lines, std::vector<std::u16string>{u"c:\\temp exists"});
  EXPECT_FALSE(files.files.contains(u"c:\\temp\\remove.bat"));
}

TEST_F(AcceptTermsTest, DeclinedDoesNothing) {
  EXPECT_FALSE(AcceptTermsAndWriteRemover(ModalAnswer::Closed, list, files));
  EXPECT_TRUE(list.lines.empty());
  EXPECT_TRUE(files.directories.empty());
  EXPECT_TRUE(files.files.empty());
}

TEST(TermsOutcomeText, AcceptedOrDeclined) {
  EXPECT_EQ(TermsOutcomeText(true), u"angenommen");
  EXPECT_EQ(TermsOutcomeText(false), u"abgelehnt");
}

}  // namespace
}  // namespace vi
