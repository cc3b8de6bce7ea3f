/*
 * Checks how a log line is added to a list box: with blank lines around it as the spacing value
 * asks, and with the new line selected rather than a blank one.
 */
#include "core/window/log_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/memory_list_box.h"

namespace vi {
namespace {

struct SpacingCase {
  std::uint8_t spacing;
  std::vector<std::u16string> lines;  // after "old" and the new line "> x"
  int selected;
};

void PrintTo(const SpacingCase& c, std::ostream* out) { *out << "spacing " << int{c.spacing}; }

class AddLogLineTest : public testing::TestWithParam<SpacingCase> {};

// The spacing is no set of bits: 1 puts a blank line after, 3 puts one on both sides, and 2 or a
// value above 3 puts one before. So 255 has its lowest bit set and still gets no line after. The
// selected index moves from 1 to 2 when a blank line comes first.
TEST_P(AddLogLineTest, AppendsTheLineWithItsSpacingAndSelectsIt) {
  MemoryListBox list({u"old"});
  AddLogLine(list, u"> x", GetParam().spacing);
  EXPECT_EQ(list.lines, GetParam().lines);
  EXPECT_EQ(list.selected, GetParam().selected);
}

INSTANTIATE_TEST_SUITE_P(Spacings, AddLogLineTest,
                         testing::Values(SpacingCase{0, {u"old", u"> x"}, 1},
                                         SpacingCase{1, {u"old", u"> x", u""}, 1},
                                         SpacingCase{2, {u"old", u"", u"> x"}, 2},
                                         SpacingCase{3, {u"old", u"", u"> x", u""}, 2},
                                         SpacingCase{4, {u"old", u"", u"> x"}, 2},
                                         SpacingCase{255, {u"old", u"", u"> x"}, 2}));

TEST(AddLogLine, OnAnEmptyListSelectsTheMiddleOfThreeLines) {
  // Without earlier lines the leading blank is still added, so the text lands at index 1.
  MemoryListBox list;
  AddLogLine(list, u"text", 3);
  EXPECT_EQ(list.lines, (std::vector<std::u16string>{u"", u"text", u""}));
  EXPECT_EQ(list.selected, 1);
}

}  // namespace
}  // namespace vi
