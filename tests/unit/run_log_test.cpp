/*
 * Checks the log of an installer run from the first line to a failing disk. Lines written before a
 * file is open are held back and reach it on Open with their original time; text is split into
 * stamped lines, stripped of control codes and cleared of concealed secrets. Further tests cover
 * which name Open settles on when files are in the way, and that a log that cannot be written does
 * not disturb its caller. The fixture's log works on a FakeFileSystem whose clock, contents and
 * free space the tests change directly.
 */
#include "core/session/run_log.h"

#include <gtest/gtest.h>

#include <map>

#include "unit/support/fake_file_system.h"

namespace vi {
namespace {

constexpr char16_t kLogPath[] = u"c:\\VeltranoInst.log";

class RunLogTest : public testing::Test {
 protected:
  // at() throws when the log was never created, so a missing file fails the test instead of
  // passing for an empty one.
  std::string Written() const { return files.files.at(kLogPath); }

  // Must stay above log, which keeps using it: members are built in this order and destroyed in
  // reverse.
  FakeFileSystem files;
  RunLog log{files};
};

TEST_F(RunLogTest, LinesWaitForTheFileAndKeepTheirTime) {
  files.now = {2026, 3, 4, 5, 6, 7};
  log.Write(u"before the window");
  // The clock moves on before the file is opened. The first line must still show second 07, which
  // proves that the stamp is taken in Write and not in Open.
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
  // The line break inside the text starts a second stamped line, but the one at its end adds no
  // empty third. An empty text still gives a line with nothing but its stamp. In the expected
  // bytes the E after É is written \x45, because a plain E would be read as another digit of \x89.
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
  // Codes 16 and 17 are dropped, while the tab, also a control character, is kept.
  log.Write(std::u16string{u'a', 16, u'b', 17, u'\t', u'c'});
  EXPECT_EQ(Written(),
            "\xEF\xBB\xBF"
            "2024-01-02 03:04:06  ab\tc\r\n");
}

TEST_F(RunLogTest, TheConcealedSecretNeverReachesTheFile) {
  log.Conceal(u"pw");
  log.Write(u"before pw");
  ASSERT_TRUE(log.Open(kLogPath));
  // Each occurrence becomes three stars, so two in a row give six. The line written before Open
  // must be masked as well.
  log.Write(u"pwpw and pw");
  EXPECT_EQ(Written().find("pw"), std::string::npos) << Written();
  EXPECT_NE(Written().find("before ***"), std::string::npos);
  EXPECT_NE(Written().find("****** and ***"), std::string::npos);
}

TEST_F(RunLogTest, ControlCharactersInsideTheSecretDoNotRevealIt) {
  log.Conceal(u"s3cret");
  ASSERT_TRUE(log.Open(kLogPath));
  // Control characters have to go before the secret is looked for; in the other order the search
  // would miss the broken pieces and the removal would then join them into the secret. The
  // literals are split so that the c after \x01 is not read as a hex digit.
  log.Write(
      u"530 s3\x01"
      u"cr\x1b"
      u"et and s3\x10"
      u"cret");
  EXPECT_EQ(Written().find("s3cret"), std::string::npos) << Written();
  EXPECT_NE(Written().find("530 *** and ***"), std::string::npos) << Written();
}

// What a log of this program begins with.
std::string LogOfThisProgram(const std::string& version) {
  return "\xEF\xBB\xBF"
         "2024-01-01 10:00:00  VeltranoInst " +
         version + ", 32-bit\r\n";
}

struct LogNameCase {
  const char* what;
  std::map<Path, std::string> before;  // beside c:\run.txt
  Path logPath;                        // where the log goes
  std::map<Path, std::string> after;   // every other file then
};

// The number 1 is kept for the previous log, so when run.txt belongs to another program the log
// tries run.2.txt and then run.3.txt. The heading cut at 30 bytes holds the 3-byte mark, the
// 19-character time, two spaces and "Veltra", too little to count as this program's log.
const LogNameCase kLogNames[] = {
    {"nothing there", {}, u"c:\\run.txt", {}},
    {"a previous log is kept once",
     {{u"c:\\run.txt", LogOfThisProgram("2")}, {u"c:\\run.1.txt", LogOfThisProgram("1")}},
     u"c:\\run.txt",
     {{u"c:\\run.1.txt", LogOfThisProgram("2")}}},
    {"another program's file at the previous log's name stays",
     {{u"c:\\run.txt", LogOfThisProgram("2")}, {u"c:\\run.1.txt", "the user's notes"}},
     u"c:\\run.txt",
     {{u"c:\\run.1.txt", "the user's notes"}}},
    {"another program's file stays, the log goes beside it",
     {{u"c:\\run.txt", "the user's notes"}, {u"c:\\run.1.txt", LogOfThisProgram("1")}},
     u"c:\\run.2.txt",
     {{u"c:\\run.txt", "the user's notes"}, {u"c:\\run.1.txt", LogOfThisProgram("1")}}},
    {"a log beside another program's file is kept once too",
     {{u"c:\\run.txt", "x"}, {u"c:\\run.2.txt", LogOfThisProgram("2")}},
     u"c:\\run.2.txt",
     {{u"c:\\run.txt", "x"}, {u"c:\\run.2.1.txt", LogOfThisProgram("2")}}},
    {"a heading that is cut short is another program's",
     {{u"c:\\run.txt", LogOfThisProgram("").substr(0, 30)}, {u"c:\\run.2.txt", "y"}},
     u"c:\\run.3.txt",
     {{u"c:\\run.txt", LogOfThisProgram("").substr(0, 30)}, {u"c:\\run.2.txt", "y"}}},
};

TEST_F(RunLogTest, KeepsOnlyItsOwnPreviousLogAndLeavesOtherFilesAlone) {
  for (const LogNameCase& c : kLogNames) {
    FakeFileSystem disk;
    disk.files.insert(c.before.begin(), c.before.end());
    RunLog runLog{disk};
    // Written before Open so that it becomes the first line of the new file, by which a later run
    // knows the log as its own.
    runLog.Write(u"VeltranoInst 3, 32-bit");
    ASSERT_TRUE(runLog.Open(u"c:\\run.txt")) << c.what;
    std::map<Path, std::string> after = disk.files;
    // The index operator adds an empty entry if the log went elsewhere, so the check fails with
    // the case's name instead of throwing.
    EXPECT_NE(after[c.logPath].find("VeltranoInst 3"), std::string::npos) << c.what;
    after.erase(c.logPath);
    EXPECT_EQ(after, c.after) << c.what;
  }
}

TEST_F(RunLogTest, WhenEveryNameIsTakenNothingIsWritten) {
  files.files[kLogPath] = "a";
  // Together with kLogPath itself this occupies ten names, after which Open has to give up.
  for (int number = 1; number <= 9; ++number) files.files[NumberedLogPath(kLogPath, number)] = "a";
  const auto before = files.files;
  EXPECT_FALSE(log.Open(kLogPath));
  log.Write(u"line");
  EXPECT_EQ(files.files, before);
}

TEST_F(RunLogTest, AFileThatCannotBeWrittenStopsNothing) {
  log.Write(u"first");
  // The fake has no directory c:\missing, so creating the file fails; the later Write must still
  // return normally.
  EXPECT_FALSE(log.Open(u"c:\\missing\\VeltranoInst.log"));
  log.Write(u"later");
  EXPECT_FALSE(files.files.contains(u"c:\\missing\\VeltranoInst.log"));
}

TEST_F(RunLogTest, AFullMediumEndsTheLogQuietly) {
  ASSERT_TRUE(log.Open(kLogPath));
  // The time stamp alone takes 19 bytes, so the line cannot fit and the write is cut short. The
  // log then stays silent even after space is free again.
  files.spaceLeft = 10;
  log.Write(u"a line longer than the space left");
  files.spaceLeft = SIZE_MAX;
  log.Write(u"no more");
  EXPECT_EQ(Written().find("no more"), std::string::npos);
}

TEST(LogPathTest, NamesOfTheLogAndOfThePreviousOne) {
  EXPECT_EQ(DefaultLogPath(u"C:\\Temp"), u"C:\\Temp\\VeltranoInst.log");
  EXPECT_EQ(DefaultLogPath(u"C:\\Temp\\"), u"C:\\Temp\\VeltranoInst.log");
  // The number goes before the last extension of the file name. A dot in a folder name, or one
  // that begins the file name, starts no extension, so there the number goes at the end.
  EXPECT_EQ(PreviousLogPath(u"C:\\Temp\\VeltranoInst.log"), u"C:\\Temp\\VeltranoInst.1.log");
  EXPECT_EQ(PreviousLogPath(u"C:\\a.b\\install"), u"C:\\a.b\\install.1");
  EXPECT_EQ(PreviousLogPath(u"C:\\logs\\.hidden"), u"C:\\logs\\.hidden.1");
  EXPECT_EQ(PreviousLogPath(u"run.txt"), u"run.1.txt");
}

}  // namespace
}  // namespace vi
