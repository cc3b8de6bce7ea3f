#include "core/session/target_folder.h"

#include <gtest/gtest.h>

#include "core/error.h"
#include "unit/support/fake_file_system.h"

namespace vi {
namespace {

TEST(MakeTargetFolderTest, MakesEveryMissingLevel) {
  FakeFileSystem files;
  files.directories.insert(u"c:\\users");
  MakeTargetFolder(u"c:\\users\\me\\Veltrano\\", files);
  EXPECT_EQ(files.directories,
            (std::set<Path>{u"c:\\users", u"c:\\users\\me", u"c:\\users\\me\\Veltrano"}));
}

TEST(MakeTargetFolderTest, AnExistingFolderIsLeftAlone) {
  FakeFileSystem files;
  files.directories.insert(u"c:\\Veltrano");
  files.makeDirectoryErrors[u"c:\\Veltrano"] = 5;
  EXPECT_NO_THROW(MakeTargetFolder(u"c:\\Veltrano", files));
}

TEST(MakeTargetFolderTest, ALevelThatCannotBeMadeIsNamed) {
  FakeFileSystem files;
  files.makeDirectoryErrors[u"c:\\locked"] = 5;
  try {
    MakeTargetFolder(u"c:\\locked\\Veltrano", files);
    ADD_FAILURE() << "no error";
  } catch (const InstallerError& error) {
    EXPECT_EQ(error.message(), u"Der Zielordner kann nicht angelegt werden: c:\\locked (5)");
  }
  EXPECT_FALSE(files.directories.contains(u"c:\\locked\\Veltrano"));
}

TEST(MakeTargetFolderTest, AFileInTheWayIsAnError) {
  FakeFileSystem files;
  files.files[u"c:\\Veltrano"] = "not a folder";
  EXPECT_THROW(MakeTargetFolder(u"c:\\Veltrano", files), InstallerError);
}

}  // namespace
}  // namespace vi
