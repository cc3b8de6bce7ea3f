// Making a folder, with the outcome as a code, a message or a log line.

#include "core/fs/make_directory.h"

#include <gtest/gtest.h>

#include "support/fake_file_system.h"
#include "support/memory_list_box.h"

namespace vi {
namespace {

TEST(MakeDirectory, CodesAndErrorMessage) {
  FakeFileSystem files;
  files.directories.insert(u"c:\\there");
  // The fake answers for this folder with error 5, which MakeDirectory has to hand on as its
  // return value.
  files.makeDirectoryErrors[u"c:\\denied"] = 5;
  std::vector<std::u16string> messages;
  const ShowMessage show = [&](std::u16string_view text) { messages.emplace_back(text); };

  EXPECT_EQ(MakeDirectory(u"c:\\new", true, files, show), kDirectoryCreated);
  EXPECT_TRUE(files.IsDirectory(u"c:\\new"));
  EXPECT_EQ(MakeDirectory(u"c:\\there", true, files, show), kDirectoryExists);
  // With the flag off a failure is told by the code alone. The calls before it had the flag on but
  // did not fail, so the message list is still empty.
  EXPECT_EQ(MakeDirectory(u"c:\\denied", false, files, show), 5);
  EXPECT_TRUE(messages.empty());

  // The parent c:\no does not exist, which gives code 3; as the flag is on, the same code also
  // ends up in the message.
  EXPECT_EQ(MakeDirectory(u"c:\\no\\sub", true, files, show), 3);
  EXPECT_EQ(messages, std::vector<std::u16string>{u"Error mkdir  c:\\no\\sub  IO: 3"});
}

TEST(MakeDirectoryLogged, AppendsOutcomeWithoutSelecting) {
  FakeFileSystem files;
  files.files.emplace(u"c:\\file", "x");
  MemoryListBox list({u"C:\\temp"});
  list.selected = 0;

  EXPECT_TRUE(MakeDirectoryLogged(u"c:\\new", list, files));
  // The second call finds the folder made by the first. That counts as success too, and only the
  // wording of the line differs.
  EXPECT_TRUE(MakeDirectoryLogged(u"c:\\new", list, files));
  EXPECT_TRUE(MakeDirectoryLogged(u"c:\\file", list, files));  // a file of that name exists
  EXPECT_FALSE(MakeDirectoryLogged(u"c:\\no\\sub", list, files));
  EXPECT_EQ(list.lines,
            (std::vector<std::u16string>{u"C:\\temp", u"c:\\new created", u"c:\\new exists",
                                         u"c:\\file exists", u"c:\\no\\sub mkdir error"}));
  // The selection set before the calls has to survive four appended lines.
  EXPECT_EQ(list.selected, 0);
}

}  // namespace
}  // namespace vi
