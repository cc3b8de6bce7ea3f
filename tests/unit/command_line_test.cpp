#include "core/session/command_line.h"

#include <gtest/gtest.h>

#include "core/text/convert.h"

namespace vi {
namespace {

// What a parsed command line says, in one comparable line.
std::string Describe(const CommandLine& c) {
  std::string text;
  text += c.display == DisplayMode::Window   ? "window"
          : c.display == DisplayMode::Silent ? "silent"
                                             : "verysilent";
  if (c.folder) text += " dir[" + Utf16ToUtf8(*c.folder) + "]";
  if (c.language) text += " lang" + std::to_string(PositionOf(*c.language));
  if (c.noIcons) text += " noicons";
  if (c.noRun) text += " norun";
  if (c.logFile) text += " log[" + Utf16ToUtf8(*c.logFile) + "]";
  if (c.uninstall) text += " uninstall";
  if (c.removeConfig) text += " removeconfig";
  if (c.help) text += " help";
  if (c.rejected) text += " rejected[" + Utf16ToUtf8(*c.rejected) + "]";
  return text;
}

struct Case {
  const char16_t* arguments;
  const char* expected;
};

void PrintTo(const Case& c, std::ostream* out) { *out << Utf16ToUtf8(c.arguments); }

class ParseCommandLineTest : public testing::TestWithParam<Case> {};

TEST_P(ParseCommandLineTest, ReadsTheSwitches) {
  EXPECT_EQ(Describe(ParseCommandLine(GetParam().arguments)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParseCommandLineTest,
    testing::Values(
        // Nothing given: the window, as always.
        Case{u"", "window"}, Case{u"  \t ", "window"},
        // Every switch, with "/" and "-", in any case.
        Case{u"/SILENT", "silent"}, Case{u"-silent", "silent"}, Case{u"/VerySilent", "verysilent"},
        Case{u"/DIR=C:\\Veltrano", "window dir[C:\\Veltrano]"}, Case{u"/LANG=de", "window lang0"},
        Case{u"/lang=FR", "window lang1"}, Case{u"-LANG=En", "window lang2"},
        Case{u"/NOICONS", "window noicons"}, Case{u"/norun", "window norun"},
        Case{u"/LOG=C:\\logs\\a.log", "window log[C:\\logs\\a.log]"}, Case{u"/?", "window help"},
        Case{u"-HELP", "window help"}, Case{u"/UNINSTALL", "window uninstall"},
        Case{u"/uninstall /VERYSILENT /RemoveConfig", "verysilent uninstall removeconfig"},
        Case{u"/UNINSTALL=1", "window rejected[/UNINSTALL=1]"},
        Case{u"/REMOVECONFIG=", "window rejected[/REMOVECONFIG=]"},
        Case{u"/VERYSILENT /DIR=C:\\x /LOG=C:\\y.log /NORUN /NOICONS /LANG=fr",
             "verysilent dir[C:\\x] lang1 noicons norun log[C:\\y.log]"},
        // Quoting: whole value, part of a token, the whole switch; blanks inside stay.
        Case{u"/DIR=\"C:\\Program Files\\Veltrano\" /NORUN",
             "window dir[C:\\Program Files\\Veltrano] norun"},
        Case{u"\"/DIR=C:\\a b\"", "window dir[C:\\a b]"},
        Case{u"/DIR=C:\\a\" b \"c", "window dir[C:\\a b c]"},
        Case{u"/DIR=\"C:\\ends with\\\"", "window dir[C:\\ends with\\]"},
        Case{u"/LOG=\"C:\\x=y.log\"", "window log[C:\\x=y.log]"},
        // "=" missing where a value belongs, or given where none belongs.
        Case{u"/DIR", "window rejected[/DIR]"}, Case{u"/LOG", "window rejected[/LOG]"},
        Case{u"/LANG", "window rejected[/LANG]"}, Case{u"/SILENT=1", "window rejected[/SILENT=1]"},
        Case{u"/NORUN=", "window rejected[/NORUN=]"},
        // Empty and unusable values.
        Case{u"/DIR=", "window rejected[/DIR=]"}, Case{u"/DIR=\"\"", "window rejected[/DIR=]"},
        Case{u"/LOG=", "window rejected[/LOG=]"}, Case{u"/LANG=it", "window rejected[/LANG=it]"},
        Case{u"/LANG=deutsch", "window rejected[/LANG=deutsch]"},
        // Unknown switches and loose words; the first one is named, the rest still read.
        Case{u"/QUIET", "window rejected[/QUIET]"}, Case{u"C:\\x", "window rejected[C:\\x]"},
        Case{u"/", "window rejected[/]"}, Case{u"-", "window rejected[-]"},
        Case{u"/=x", "window rejected[/=x]"},
        // An empty argument, quoted or left open, is named as written.
        Case{u"/NORUN \"\" /X", "window norun rejected[\"\"]"},
        Case{u"/NORUN \"", "window norun rejected[\"\"]"},
        Case{u"/SILENTLY /X /NORUN", "window norun rejected[/SILENTLY]"},
        // Repeated switches: the last value counts, the quieter display wins.
        Case{u"/DIR=C:\\a /DIR=C:\\b", "window dir[C:\\b]"},
        Case{u"/LANG=de /LANG=en", "window lang2"}, Case{u"/NORUN /NORUN", "window norun"},
        Case{u"/VERYSILENT /SILENT", "verysilent"}, Case{u"/SILENT /VERYSILENT", "verysilent"},
        // A rejected value leaves the earlier good one.
        Case{u"/LANG=fr /LANG=xx", "window lang1 rejected[/LANG=xx]"}));

}  // namespace
}  // namespace vi
