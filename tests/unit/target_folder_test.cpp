/*
 * Runs MakeTargetFolder against a fake file system and checks which folders exist afterwards and
 * how a failure reads: the message names the level that failed, with the error code in brackets.
 */
#include "core/session/target_folder.h"

#include <gtest/gtest.h>

#include "core/error.h"
#include "unit/support/fake_file_system.h"
#include "unit/support/results.h"

namespace vi {
namespace {

TEST(MakeTargetFolderTest, MakesEveryMissingLevel) {
  FakeFileSystem files;
  files.directories.insert(u"c:\\users");
  // The closing backslash must not add a level of its own.
  ExpectSuccess(MakeTargetFolder(u"c:\\users\\me\\Veltrano\\", files));
  EXPECT_EQ(files.directories,
            (std::set<Path>{u"c:\\users", u"c:\\users\\me", u"c:\\users\\me\\Veltrano"}));
}

TEST(MakeTargetFolderTest, AnExistingFolderIsLeftAlone) {
  FakeFileSystem files;
  files.directories.insert(u"c:\\Veltrano");
  // Making this folder would fail, so success shows that an existing one is enough.
  files.makeDirectoryErrors[u"c:\\Veltrano"] = 5;
  ExpectSuccess(MakeTargetFolder(u"c:\\Veltrano", files));
}

TEST(MakeTargetFolderTest, ALevelThatCannotBeMadeIsNamed) {
  FakeFileSystem files;
  files.makeDirectoryErrors[u"c:\\locked"] = 5;
  EXPECT_EQ(FailureOf(MakeTargetFolder(u"c:\\locked\\Veltrano", files)),
            u"Der Zielordner kann nicht angelegt werden: c:\\locked (5)");
  // Nothing is tried below the level that failed.
  EXPECT_FALSE(files.directories.contains(u"c:\\locked\\Veltrano"));
}

TEST(MakeTargetFolderTest, AFileInTheWayIsAnError) {
  FakeFileSystem files;
  files.files[u"c:\\Veltrano"] = "not a folder";
  // No error is set up for this path, hence the 0.
  EXPECT_EQ(FailureOf(MakeTargetFolder(u"c:\\Veltrano", files)),
            u"Der Zielordner kann nicht angelegt werden: c:\\Veltrano (0)");
}

}  // namespace
}  // namespace vi
