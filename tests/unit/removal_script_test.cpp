/*
 * Answers the terms dialog through AcceptTermsAndWriteRemover and looks at the lines in the list
 * box and the files on a fake disk. An accepted answer leads to making the folder and then writing
 * the script into it; any trouble on the way changes only the list lines and the files. The
 * returned bool tells whether the terms were accepted, not whether the script was written.
 */
#include "core/shell/removal_script.h"

#include <gtest/gtest.h>

#include "core/ui/modal_result.h"
#include "support/fake_file_system.h"
#include "support/memory_list_box.h"

namespace vi {
namespace {

class AcceptTermsTest : public testing::Test {
 protected:
  // Seven lines of 87 bytes; the last names no folder.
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
  // The lines with their CR LF come to 11 + 14 + 29 + 7 + 6 + 6 + 14 = 87 bytes.
  EXPECT_EQ(files.files[u"c:\\temp\\remove.bat"].size(), 87u);
}

TEST_F(AcceptTermsTest, ReplacesScriptInExistingFolder) {
  files.directories.insert(u"c:\\temp");
  // Longer than the new script, so old bytes left behind its end would show.
  files.files[u"c:\\temp\\remove.bat"] = std::string(200, 'x');
  EXPECT_TRUE(AcceptTermsAndWriteRemover(ModalAnswer::Ok, list, files));
  EXPECT_EQ(list.lines, std::vector<std::u16string>{u"c:\\temp exists"});
  EXPECT_EQ(files.files[u"c:\\temp\\remove.bat"], kScriptBytes);
}

TEST_F(AcceptTermsTest, FolderThatCannotBeCreatedWritesNothing) {
  // The error wins over the existing folder: it is reported and no write is tried.
  files.makeDirectoryErrors[u"c:\\temp"] = 5;
  files.directories.insert(u"c:\\temp");  // even where the file could be written
  EXPECT_TRUE(AcceptTermsAndWriteRemover(ModalAnswer::Ok, list, files));
  EXPECT_EQ(list.lines, std::vector<std::u16string>{u"c:\\temp mkdir error"});
  EXPECT_FALSE(files.files.contains(u"c:\\temp\\remove.bat"));
}

TEST_F(AcceptTermsTest, FileInPlaceOfFolderStillAccepted) {
  files.files[u"c:\\temp"] = "a file";
  EXPECT_TRUE(AcceptTermsAndWriteRemover(ModalAnswer::Ok, list, files));
  // The name is taken, so it counts as existing; the write then fails without a line of its own.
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
