// The journal of a replacement: what is written, and what a start accepts as written.

#include "core/install/journal.h"

#include <gtest/gtest.h>

#include "core/text/convert.h"
#include "unit/support/results.h"

namespace vi {
namespace {

const Path kFolder = u"C:\\app\\";
const JournalEntry kProgram{kFolder + u"Veltrano.exe", kFolder + u"~vi0123456789abcdef.staged",
                            kFolder + u"~vifedcba9876543210.old"};
const JournalEntry kSideTool{kFolder + u"StampSet.exe", kFolder + u"~vi00000000000000aa.staged",
                             u""};

const std::string kWritten =
    "VeltranoInst journal 1\n"
    "file|Veltrano.exe|~vi0123456789abcdef.staged|~vifedcba9876543210.old\n"
    "file|StampSet.exe|~vi00000000000000aa.staged|\n"
    "copy|runArgs 261216-101010.txt\n"
    "ready\n";

TEST(Journal, IsWrittenAsItIsReadBack) {
  const Journal journal{{kProgram, kSideTool}, {kFolder + u"runArgs 261216-101010.txt"}};
  EXPECT_EQ(FormatJournal(journal, kFolder), kWritten);
  const Journal read = ValueOf(ParseJournal(kWritten, kFolder));
  EXPECT_EQ(read.entries, journal.entries);
  EXPECT_EQ(read.copies, journal.copies);
  EXPECT_TRUE(read.ready);
  EXPECT_FALSE(read.complete);
  EXPECT_TRUE(
      ValueOf(ParseJournal(kWritten + std::string(kJournalCompleteLine), kFolder)).complete);
}

TEST(Journal, ALineTheProcessCouldNotFinishCountsAsUnwritten) {
  const struct {
    std::string text;
    std::size_t entries;
    bool ready, complete;
  } kCases[] = {
      {"", 0, false, false},
      {"VeltranoInst jour", 0, false, false},
      {"VeltranoInst journal 1\nfile|Veltrano.exe|~vi01", 0, false, false},
      {kWritten.substr(0, kWritten.size() - 1), 2, false, false},  // "ready" without its end
      {kWritten + "compl", 2, true, false},
  };
  for (const auto& c : kCases) {
    const Journal journal = ValueOf(ParseJournal(c.text, kFolder));
    EXPECT_EQ(journal.entries.size(), c.entries) << c.text;
    EXPECT_EQ(journal.ready, c.ready) << c.text;
    EXPECT_EQ(journal.complete, c.complete) << c.text;
  }
}

TEST(Journal, AnythingElseIsNotGuessedAt) {
  const std::string header = "VeltranoInst journal 1\n";
  const std::string kRefused[] = {
      "VeltranoInst journal 2\nready\n",
      header + "file|..\\\\outside.exe|~vi0123456789abcdef.staged|\n",
      header + "file|notes.txt|~vi0123456789abcdef.staged|\n",  // not a file the run installs
      header + "file|Veltrano.exe|Veltrano.exe.staged|\n",
      header + "file|Veltrano.exe|~vi0123456789abcdef.staged|C:\\\\Windows\\\\x.old\n",
      header + "file|Veltrano.exe|~vi0123456789abcdef.staged|~vifedcba9876543210.old|x\n",
      header + "file|Veltrano.exe\n",
      header + "copy|..\\\\runArgs 261216-101010.txt\n",
      header + "copy|notes.txt\n",
      header + "complete\n",
      header + "ready\ncomplete\ncomplete\n",
      header + "ready\nfile|Veltrano.exe|~vi0123456789abcdef.staged|\n",
      header + "remove|Veltrano.exe\n",
  };
  for (const std::string& text : kRefused) {
    EXPECT_EQ(FailureOf(ParseJournal(text, kFolder)), u"Das Journal ist nicht lesbar.") << text;
  }
}

}  // namespace
}  // namespace vi
