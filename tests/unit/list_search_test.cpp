/*
 * Checks how a line of a list box is found by its text, and how the folder list builds on such
 * lines. FindListItem returns the index of the first match or -1. Without delimiters a line
 * matches by equality or as a longer line that begins with the text; with them a part is cut out
 * of the line and has to equal the text. The folder tests then cover a click on a line and the
 * recording of a chosen folder, both on an in-memory list box.
 */
#include "core/folder/list_search.h"

#include <gtest/gtest.h>

#include "core/folder/folder_choice.h"
#include "support/memory_list_box.h"

namespace vi {
namespace {

struct SearchCase {
  const char* name;
  std::vector<std::u16string> lines;
  std::u16string text;
  std::u16string open;
  std::u16string close;
  int expected;
};

// 255 units is the longest text that still matches as a prefix. With one unit more, a longer line
// is passed over and only the equal line is found.
const std::u16string k255(255, u'x');
const std::u16string k256(256, u'x');

// Positions count from 1 and are kept in a byte. The part starts one past the opening delimiter's
// position, and its length is the closing position minus that start. In "y[abc]" the opening is at
// 2 and the closing at 6, so the part starts at 3 with length 6 - 3 = 3, "abc". In "x[ab]" the
// length is 5 - 3 = 2, which gives "ab" and no match.
const SearchCase kCases[] = {
    {"EqualLine", {u"C:\\a", u"C:\\temp"}, u"C:\\temp", u"", u"", 1},
    {"PrefixOfLaterLineWinsOverEqualLine",
     {u"C:\\temp\\sub", u"C:\\temp"},
     u"C:\\temp",
     u"",
     u"",
     0},
    {"LineShorterThanTextIsNoMatch", {u"C:\\te"}, u"C:\\temp", u"", u"", -1},
    {"CaseCounts", {u"c:\\TEMP"}, u"C:\\temp", u"", u"", -1},
    {"EmptyTextFindsNothing", {u"", u"a"}, u"", u"", u"", -1},
    {"EmptyTextIgnoresDelimiters", {u"[a]"}, u"", u"[", u"]", -1},
    {"EmptyListFindsNothing", {}, u"a", u"", u"", -1},
    {"EmptyLineIsNoPrefixMatch", {u"", u"ab"}, u"a", u"", u"", 1},
    {"Text255IsPrefix", {k255 + u"y"}, k255, u"", u"", 0},
    {"Text256IsNoPrefix", {k256 + u"y", k256}, k256, u"", u"", 1},
    {"BetweenDelimiters", {u"x[ab]", u"y[abc]"}, u"abc", u"[", u"]", 1},
    {"OpeningOnlyTakesTextLength", {u"x[abcd"}, u"abc", u"[", u"", 0},
    {"ClosingOnlyStartsAtOne", {u"abc]x", u"ab]"}, u"ab", u"", u"]", 1},
    {"MissingOpeningStartsAtOne", {u"ab]"}, u"ab", u"(", u"]", 0},
    // The part starts at the unit after the first unit of a longer opening delimiter.
    {"LongOpeningStartsAfterItsFirstUnit", {u"<<ab>"}, u"<ab", u"<<", u">", 0},
    // No closing delimiter: length 0 - 2 wraps to 254, the rest of the line.
    {"MissingClosingTakesRest", {u"[abc"}, u"abc", u"[", u"]", 0},
    // Closing before opening: length 1 - 4 wraps to 253.
    {"ClosingBeforeOpeningWraps", {u"]x[ab"}, u"ab", u"[", u"]", 0},
    // Closing at 1, opening at 254: length 1 - 255 wraps to 2.
    {"LengthWrapsToShortPart", {u"]" + std::u16string(252, u'.') + u"[abcd"}, u"ab", u"[", u"]", 0},
    // Opening at 300: start 301 wraps to 45.
    {"StartWraps",
     {std::u16string(44, u'.') + u"ab" + std::u16string(253, u'.') + u"[z"},
     u"ab",
     u"[",
     u"",
     0},
    // Text length 256 wraps to a length of 0.
    {"TextLengthWrapsToEmptyPart", {u"[" + k256}, k256, u"[", u"", -1},
    // Opening at 255: start 256 wraps to 0, which counts as 1.
    {"StartZeroCountsAsOne", {u"ab" + std::u16string(252, u'.') + u"["}, u"ab", u"[", u"", 0},
    {"StartBeyondLine", {u"abc["}, u"a", u"[", u"", -1},
    {"OpeningCutToSix", {u"abcdefgXYZ"}, u"bcdef", u"abcdefZZ", u"", 0},
    {"ClosingCutToSix", {u"[ab]]]]]]"}, u"ab", u"[", u"]]]]]]]", 0},
    {"CaseCountsBetweenDelimiters", {u"[AB]", u"[ab]"}, u"ab", u"[", u"]", 1},
};

void PrintTo(const SearchCase& c, std::ostream* out) { *out << c.name; }

class FindListItemTest : public testing::TestWithParam<SearchCase> {};

TEST_P(FindListItemTest, FindsFirstMatchingLine) {
  const SearchCase& c = GetParam();
  const MemoryListBox list(c.lines);
  EXPECT_EQ(FindListItem(list, c.text, c.open, c.close), c.expected);
}

// The case names become part of the test names, so they have to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, FindListItemTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FolderFromListClick, TakesFolderLinesButNeverLogLines) {
  MemoryListBox list({u"C:\\temp", u"> failed: x", u"", u" >"});
  EXPECT_EQ(FolderFromListClick(list), std::nullopt);  // nothing selected
  list.selected = 0;
  EXPECT_EQ(FolderFromListClick(list), u"C:\\temp");
  list.selected = 1;
  EXPECT_EQ(FolderFromListClick(list), std::nullopt);
  list.selected = 2;
  // An empty line is a valid answer and differs from nullopt, which stands for no selection or a
  // log line. A line counts as a log line by how it begins, so " >" is still taken as a folder.
  EXPECT_EQ(FolderFromListClick(list), u"");
  list.selected = 3;
  EXPECT_EQ(FolderFromListClick(list), u" >");
}

TEST(RecordChosenFolder, SelectsFirstLineBeginningWithFolderElseAppends) {
  MemoryListBox list({u"> run", u"C:\\temp\\sub", u"C:\\temp"});
  RecordChosenFolder(list, u"C:\\temp");
  EXPECT_EQ(list.selected, 1);
  EXPECT_EQ(list.Count(), 3);

  // Case counts here too: no line begins with the lower-case spelling, so it is appended as index
  // 3 and selected.
  RecordChosenFolder(list, u"c:\\temp");
  EXPECT_EQ(list.lines.back(), u"c:\\temp");
  EXPECT_EQ(list.selected, 3);
  EXPECT_EQ(list.Count(), 4);
}

}  // namespace
}  // namespace vi
