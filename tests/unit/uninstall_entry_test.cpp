// How the product's entry among the installed programs names the folder.

#include "core/shell/uninstall_entry.h"

#include <gtest/gtest.h>

namespace vi {
namespace {

TEST(EntryLocation, DropsTheTrailingBackslashButADrivesRootKeepsIt) {
  EXPECT_EQ(EntryLocation(u"C:\\Users\\anna\\Veltrano\\"), u"C:\\Users\\anna\\Veltrano");
  EXPECT_EQ(EntryLocation(u"C:\\V\\"), u"C:\\V");
  EXPECT_EQ(EntryLocation(u"C:\\"), u"C:\\");
}

}  // namespace
}  // namespace vi
