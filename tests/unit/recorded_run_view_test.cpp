/*
 * Puts a RecordedRunView in front of a recording window and checks which calls reach the window,
 * which are answered without it, and what the log says of them. The recording mode decides: by
 * default questions and launches go through to the window, while unattended and noRun answer in
 * its place. The log and the list of active instances both live in one in-memory file system, so a
 * test prepares the list there and reads the log back from there.
 */
#include "core/session/recorded_run_view.h"

#include <gtest/gtest.h>

#include "unit/support/fake_file_system.h"
#include "unit/support/recording_run_view.h"

namespace vi {
namespace {

constexpr char16_t kLogPath[] = u"c:\\run.log";
constexpr char16_t kList[] = u"c:\\target\\VELul.txt";

class RecordedRunViewTest : public testing::Test {
 protected:
  // The log is opened before a view exists, so the lines a view writes have a file to land in.
  RecordedRunViewTest() { log.Open(kLogPath); }

  RecordedRunView View(RecordingMode mode) { return RecordedRunView(window, log, files, mode); }
  // A test that finds no log file at all fails here too, because at() throws for a missing key.
  bool Logged(const std::string& text) const {
    return files.files.at(kLogPath).find(text) != std::string::npos;
  }

  // Declared before the log, which is built from it; members are constructed in this order.
  FakeFileSystem files;
  RunLog log{files};
  RecordingRunView window{u"c:\\target"};
};

TEST_F(RecordedRunViewTest, LogListLinesGoToTheWindowAndTheLog) {
  RecordedRunView view = View({});
  view.AddLogLine(u"> to c:\\target\\");
  view.AppendLogLine(u"> /paneSet.txt");
  EXPECT_EQ(window.log.lines,
            (std::vector<std::u16string>{u"> to c:\\target\\", u"> /paneSet.txt"}));
  EXPECT_TRUE(Logged("  > to c:\\target\\\r\n"));
  EXPECT_TRUE(Logged("  > /paneSet.txt\r\n"));
}

TEST_F(RecordedRunViewTest, UnattendedActiveInstancesMeanTheProductIsInUse) {
  files.files[kList] = "pc1\r\npc2\r\n";
  RecordedRunView view = View({.unattended = true});
  EXPECT_FALSE(view.ConfirmNoActiveInstances(kList));
  // The refusal leaves the list untouched, so the entries that caused it can still be looked up.
  EXPECT_EQ(files.files.at(kList), "pc1\r\npc2\r\n");
  EXPECT_TRUE(window.events.empty()) << "nobody is asked";
  EXPECT_TRUE(Logged("lists 2 active instance(s)"));
}

TEST_F(RecordedRunViewTest, UnattendedWithoutActiveInstancesTheRunGoesOn) {
  files.files[kList] = "";
  RecordedRunView view = View({.unattended = true});
  EXPECT_TRUE(view.ConfirmNoActiveInstances(kList));
  EXPECT_FALSE(files.files.contains(kList)) << "an empty list goes, as after the question";
  // The first call deleted the empty list, so this one meets a missing file and must give the same
  // answer.
  EXPECT_TRUE(view.ConfirmNoActiveInstances(kList)) << "no list at all";
  EXPECT_TRUE(window.events.empty());
}

TEST_F(RecordedRunViewTest, WithSomeoneAtTheScreenTheWindowAsks) {
  files.files[kList] = "pc1\r\n";
  // The window's own answer has to come back through the view: not closed means false.
  window.productClosed = false;
  RecordedRunView view = View({});
  EXPECT_FALSE(view.ConfirmNoActiveInstances(kList));
  EXPECT_EQ(window.events, (std::vector<std::string>{"confirm c:\\target\\VELul.txt"}));
}

TEST_F(RecordedRunViewTest, AFileInUseIsAskedOnlyWithSomeoneAtTheScreen) {
  RecordedRunView unattended = View({.unattended = true});
  EXPECT_FALSE(unattended.AskRetryFileInUse(u"libeay32.dll", {u"Veltrano", u"Editor"}));
  EXPECT_TRUE(window.events.empty()) << "nobody is asked";
  EXPECT_TRUE(Logged("libeay32.dll is held by another program: Veltrano, Editor"));

  // Set only now, so the true below comes from the window, whereas the unattended view refused
  // without it.
  window.onFileInUse = [] { return true; };
  RecordedRunView attended = View({});
  EXPECT_TRUE(attended.AskRetryFileInUse(u"libeay32.dll", {}));
  EXPECT_EQ(window.events, (std::vector<std::string>{"in use libeay32.dll"}));
}

TEST_F(RecordedRunViewTest, NoRunStartsNothingAndTheRunEndsAsAfterALaunch) {
  RecordedRunView view = View({.noRun = true});
  // True although nothing was launched: the caller then goes on as it would after a successful
  // start.
  EXPECT_TRUE(view.ShellOpen(u"c:\\target\\Veltrano.exe", u"", u"c:\\target\\"));
  EXPECT_TRUE(window.launches.empty());
  EXPECT_TRUE(Logged("Not started (/NORUN): c:\\target\\Veltrano.exe"));
}

TEST_F(RecordedRunViewTest, ALaunchIsLoggedWithTheShellsAnswer) {
  window.shellAccepts = false;
  RecordedRunView view = View({});
  EXPECT_FALSE(view.ShellOpen(u"c:\\target\\Veltrano.exe", u"", u"c:\\target\\"));
  // An assertion, since the view must have passed the launch on for the refusal to be the shell's.
  ASSERT_EQ(window.launches.size(), 1u);
  EXPECT_TRUE(Logged("Starting c:\\target\\Veltrano.exe"));
  EXPECT_TRUE(Logged("The system did not start it"));
}

}  // namespace
}  // namespace vi
