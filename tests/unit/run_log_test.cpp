#include "core/session/run_log.h"

#include <gtest/gtest.h>

#include "unit/support/fake_file_system.h"

namespace vi {
namespace {

constexpr char16_t kLogPath[] = u"c:\\VeltranoInst.log";

class RunLogTest : public testing::Test {
 protected:
  std::string Written() const { return files.files.at(kLogPath); }

  FakeFileSystem files;
  RunLog log{files};
};

TEST_F(RunLogTest, LinesWaitForTheFileAndKeepTheirTime) {
  files.now = {2026, 3, 4, 5, 6, 7};
  log.Write(u"before the window");
  files.now = {2026, 3, 4, 5, 6, 9};
  EXPECT_FALSE(files.files.contains(kLogPath));
  ASSERT_TRUE(log.Open(kLogPath));
  log.Write(u"after");
  EXPECT_EQ(Written(),
            "\xEF\xBB\xBF"
            "2026-03-04 05:06:07  before the window\r\n"
            "2026-03-04 05:06:09  after\r\n");
}

TEST_F(RunLogTest, TextIsUtf8AndEveryLineOfItIsStamped) {
  ASSERT_TRUE(log.Open(kLogPath));
  log.Write(u"Installation ARRETÉE !\r\nzweite Zeile: Geräte\n");
  log.Write(u"");
  EXPECT_EQ(Written(),
            "\xEF\xBB\xBF"
            "2024-01-02 03:04:06  Installation ARRET\xC3\x89\x45 !\r\n"
            "2024-01-02 03:04:06  zweite Zeile: Ger\xC3\xA4te\r\n"
            "2024-01-02 03:04:06  \r\n");
}

TEST_F(RunLogTest, DrawingCodesAreLeftOut) {
  ASSERT_TRUE(log.Open(kLogPath));
  log.Write(std::u16string{u'a', 16, u'b', 17, u'\t', u'c'});
  EXPECT_EQ(Written(),
            "\xEF\xBB\xBF"
            "2024-01-02 03:04:06  ab\tc\r\n");
}

TEST_F(RunLogTest, TheConcealedSecretNeverReachesTheFile) {
  log.Conceal(u"pw");
  log.Write(u"before pw");
  ASSERT_TRUE(log.Open(kLogPath));
  log.Write(u"pwpw and pw");
  EXPECT_EQ(Written().find("pw"), std::string::npos) << Written();
  EXPECT_NE(Written().find("before ***"), std::string::npos);
  EXPECT_NE(Written().find("****** and ***"), std::string::npos);
}

TEST_F(RunLogTest, ThePreviousLogIsKeptOnce) {
  files.files[kLogPath] = "second run";
  files.files[u"c:\\VeltranoInst.1.log"] = "first run";
  ASSERT_TRUE(log.Open(kLogPath));
  EXPECT_EQ(files.files.at(u"c:\\VeltranoInst.1.log"), "second run");
  EXPECT_EQ(Written(), "\xEF\xBB\xBF");
}

TEST_F(RunLogTest, AFileThatCannotBeWrittenStopsNothing) {
  log.Write(u"first");
  EXPECT_FALSE(log.Open(u"c:\\missing\\VeltranoInst.log"));
  log.Write(u"later");
  EXPECT_FALSE(files.files.contains(u"c:\\missing\\VeltranoInst.log"));
}

TEST_F(RunLogTest, AFullMediumEndsTheLogQuietly) {
  ASSERT_TRUE(log.Open(kLogPath));
  files.spaceLeft = 10;
  log.Write(u"a line longer than the space left");
  files.spaceLeft = SIZE_MAX;
  log.Write(u"no more");
  EXPECT_EQ(Written().find("no more"), std::string::npos);
}

TEST(LogPathTest, NamesOfTheLogAndOfThePreviousOne) {
  EXPECT_EQ(DefaultLogPath(u"C:\\Temp"), u"C:\\Temp\\VeltranoInst.log");
  EXPECT_EQ(DefaultLogPath(u"C:\\Temp\\"), u"C:\\Temp\\VeltranoInst.log");
  EXPECT_EQ(PreviousLogPath(u"C:\\Temp\\VeltranoInst.log"), u"C:\\Temp\\VeltranoInst.1.log");
  EXPECT_EQ(PreviousLogPath(u"C:\\a.b\\install"), u"C:\\a.b\\install.1");
  EXPECT_EQ(PreviousLogPath(u"C:\\logs\\.hidden"), u"C:\\logs\\.hidden.1");
  EXPECT_EQ(PreviousLogPath(u"run.txt"), u"run.1.txt");
}

}  // namespace
}  // namespace vi
