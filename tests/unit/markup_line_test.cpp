/*
 * Checks how a line of text with embedded control units is drawn, using a canvas that records
 * positions, fonts and measured texts. DrawMarkupLine draws unit by unit: the left part runs from
 * the given x to the right, and what follows the first split unit is handled from its last unit
 * backwards, ending at a fixed right edge. Codes change the canvas font or the pen for the units
 * handled after them, so in the right part a code and its argument stand behind the text they
 * govern. The font left on the canvas at the end is part of what is checked.
 */
#include "core/render/markup_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/recording_canvas.h"

namespace vi {
namespace {

// Markup lines are built from printable runs and single code units.
std::u16string U(char16_t unit) { return std::u16string(1, unit); }

// Size, face, colour and pen codes take one neighbouring unit as their argument: the next one in
// the left part, the previous one in the right part. The style codes stand alone, and the first
// split unit divides the line.
const std::u16string kSize = U(3);
const std::u16string kBoldItalic = U(4);
const std::u16string kUnderline = U(6);
const std::u16string kBold = U(16);
const std::u16string kPlain = U(17);
const std::u16string kFace = U(161);
const std::u16string kColor = U(175);
const std::u16string kPenX = U(253);
const std::u16string kSplit = U(255);

constexpr Rgb kRed = 0xFF0000;
constexpr Rgb kLime = 0x00FF00;

// The font a line starts in, and that font with one property changed.
const FontState kStart;

FontState WithSize(int size) {
  FontState font;
  font.size = size;
  return font;
}
FontState WithFace(const char16_t* name) {
  FontState font;
  font.name = name;
  return font;
}
FontState WithColor(Rgb color) {
  FontState font;
  font.color = color;
  return font;
}
FontState WithStyle(unsigned style) {
  FontState font;
  font.style = style;
  return font;
}

// Every unit is 10 pixels wide unless a test says otherwise.
class MarkupLineTest : public testing::Test {
 protected:
  void Draw(const std::u16string& text, std::uint16_t x = 2, std::uint16_t y = 7) {
    DrawMarkupLine(text, canvas, x, y);
  }

  RecordingCanvas canvas{kStart};
};

TEST_F(MarkupLineTest, PlainTextIsDrawnUnitByUnitFromXWithEachUnitsOwnWidth) {
  // "i" is 4 wide and the other units 9, so the pen goes 2, 2 + 9 = 11, 11 + 4 = 15. A fixed step
  // per unit would not pass.
  canvas.width = [](std::u16string_view text, const FontState&) {
    return text == u"i" ? 4 : 9 * static_cast<int>(text.size());
  };
  Draw(u"Hi!", 2, 7);
  EXPECT_EQ(canvas.drawn, (std::vector<DrawnText>{
                              {2, 7, u"H", kStart}, {11, 7, u"i", kStart}, {15, 7, u"!", kStart}}));
  // Each unit is measured once and by itself, not as part of a growing run.
  EXPECT_EQ(canvas.measured, (std::vector<std::u16string>{u"H", u"i", u"!"}));
  EXPECT_EQ(canvas.font, kStart);
}

TEST_F(MarkupLineTest, BoldThenPlainSwitchesStyleBetweenRuns) {
  Draw(kBold + u"Cl" + kPlain + u" o");
  const FontState bold = WithStyle(kStyleBold);
  EXPECT_EQ(
      canvas.drawn,
      (std::vector<DrawnText>{
          {2, 7, u"C", bold}, {12, 7, u"l", bold}, {22, 7, u" ", kStart}, {32, 7, u"o", kStart}}));
}

TEST_F(MarkupLineTest, SizeCodeTakesTheNextUnitAsPointsAndDoesNotDrawIt) {
  Draw(kSize + U(8) + u"No");
  EXPECT_EQ(canvas.drawn,
            (std::vector<DrawnText>{{2, 7, u"N", WithSize(8)}, {12, 7, u"o", WithSize(8)}}));
}

// The right edge is at 550. Going backwards, the colour code comes first and takes the "R" to its
// left as argument; then "2" is drawn at 550 - 10 = 540 and "1" at 530, both in red.
TEST_F(MarkupLineTest, RightPartEndsAtTheEdgeWithItsCodesWrittenAfterTheirText) {
  Draw(u"Files" + kSplit + u"12R" + kColor, 2, 7);
  EXPECT_EQ(canvas.drawn, (std::vector<DrawnText>{{2, 7, u"F", kStart},
                                                  {12, 7, u"i", kStart},
                                                  {22, 7, u"l", kStart},
                                                  {32, 7, u"e", kStart},
                                                  {42, 7, u"s", kStart},
                                                  {540, 7, u"2", WithColor(kRed)},
                                                  {530, 7, u"1", WithColor(kRed)}}));
}

TEST_F(MarkupLineTest, MeasuresInTheFontInForceAndKeepsTheTopLineFixed) {
  // The width equals the font size here: "a" is 10 wide and puts "b" at 10, which is 30 wide and
  // puts "c" at 40. The y stays 40 for all sizes, so the tops of the units line up and not their
  // baselines.
  canvas.width = [](std::u16string_view, const FontState& font) { return font.size; };
  Draw(u"a" + kSize + U(30) + u"b" + kSize + U(5) + u"c", 0, 40);
  EXPECT_EQ(canvas.drawn,
            (std::vector<DrawnText>{
                {0, 40, u"a", kStart}, {10, 40, u"b", WithSize(30)}, {40, 40, u"c", WithSize(5)}}));
}

struct CodeCase {
  const char* name;
  std::u16string codes;
  FontState expected;
};

void PrintTo(const CodeCase& c, std::ostream* out) { *out << c.name; }

// The parameter interface is added on its own because MarkupLineTest already derives from
// testing::Test; TestWithParam would bring in a second copy of that base.
class CodeEffectTest : public MarkupLineTest, public testing::WithParamInterface<CodeCase> {};

TEST_P(CodeEffectTest, SetsTheFontOfTheUnitsThatFollow) {
  Draw(GetParam().codes + u"x");
  EXPECT_EQ(canvas.drawn, (std::vector<DrawnText>{{2, 7, u"x", GetParam().expected}}));
}

// The helpers above change one property each; the plain-code case needs size and face together.
FontState SizeAndCourier(int size) {
  FontState font = WithFace(u"Courier New");
  font.size = size;
  return font;
}

// Letters are matched with their case: "c" is not Courier and falls back to Arial, "r" is not red
// and falls back to lime. A style code replaces the style in force instead of adding to it. The
// plain code takes back style and colour but leaves size and face.
INSTANTIATE_TEST_SUITE_P(
    Codes, CodeEffectTest,
    testing::Values(CodeCase{"SizeTwelve", kSize + U(12), WithSize(12)},
                    CodeCase{"FaceCourier", kFace + u"C", WithFace(u"Courier New")},
                    CodeCase{"FaceVerdana", kFace + u"V", WithFace(u"Verdana")},
                    CodeCase{"FaceOther", kFace + u"c", WithFace(u"Arial")},
                    CodeCase{"Blue", kColor + u"B", WithColor(0x0000FF)},
                    CodeCase{"Fuchsia", kColor + u"F", WithColor(0xFF00FF)},
                    CodeCase{"Green", kColor + u"G", WithColor(0x008000)},
                    CodeCase{"Red", kColor + u"R", WithColor(kRed)},
                    CodeCase{"White", kColor + u"W", WithColor(0xFFFFFF)},
                    CodeCase{"LowerCaseIsLime", kColor + u"r", WithColor(kLime)},
                    CodeCase{"BoldItalic", kBoldItalic, WithStyle(kStyleBold | kStyleItalic)},
                    CodeCase{"Underline", kUnderline, WithStyle(kStyleUnderline)},
                    CodeCase{"BoldReplacesUnderline", kUnderline + kBold, WithStyle(kStyleBold)},
                    CodeCase{"UnderlineReplacesBoldItalic", kBoldItalic + kUnderline,
                             WithStyle(kStyleUnderline)},
                    CodeCase{"PlainKeepsSizeAndFace",
                             kSize + U(20) + kFace + u"C" + kColor + u"R" + kBold + kPlain,
                             SizeAndCourier(20)}),
    [](const testing::TestParamInfo<CodeCase>& info) { return info.param.name; });

TEST_F(MarkupLineTest, PlainRestoresTheColourFoundOnEntryNotADefault) {
  // This canvas starts in white and not in the start colour of the fixture, so a plain code that
  // went back to a fixed default would show up here.
  RecordingCanvas selected(WithColor(0xFFFFFF));
  DrawMarkupLine(kColor + u"Ga" + kPlain + u"b", selected, 2, 7);
  EXPECT_EQ(selected.drawn, (std::vector<DrawnText>{{2, 7, u"a", WithColor(0x008000)},
                                                    {12, 7, u"b", WithColor(0xFFFFFF)}}));
}

TEST_F(MarkupLineTest, EmptyTextDrawsNothingAndLeavesTheFont) {
  Draw(u"");
  EXPECT_TRUE(canvas.drawn.empty());
  EXPECT_TRUE(canvas.measured.empty());
  EXPECT_EQ(canvas.font, kStart);
}

TEST_F(MarkupLineTest, UnitsThatAreNoCodesAreDrawnAloneControlUnitsAndSurrogatesIncluded) {
  // The emoji is the surrogate pair 0xD83D 0xDE00. Its halves are drawn one after the other with a
  // width each, and a zero unit doesn't end the text.
  Draw(U(1) + U(0) + u"\U0001F600");
  EXPECT_EQ(canvas.drawn, (std::vector<DrawnText>{{2, 7, U(1), kStart},
                                                  {12, 7, U(0), kStart},
                                                  {22, 7, U(0xD83D), kStart},
                                                  {32, 7, U(0xDE00), kStart}}));
}

TEST_F(MarkupLineTest, SplitAtTheStartRightAlignsTheWholeRest) {
  // The given x of 100 has no bearing on the right part, which is placed from the edge alone.
  Draw(kSplit + u"ab", 100);
  EXPECT_EQ(canvas.drawn, (std::vector<DrawnText>{{540, 7, u"b", kStart}, {530, 7, u"a", kStart}}));
}

TEST_F(MarkupLineTest, SplitAtTheEndLeavesAnEmptyRightPart) {
  Draw(u"ab" + kSplit);
  EXPECT_EQ(canvas.drawn, (std::vector<DrawnText>{{2, 7, u"a", kStart}, {12, 7, u"b", kStart}}));
}

TEST_F(MarkupLineTest, LaterSplitUnitsAreDrawnAsGlyphsInTheRightPart) {
  // Going backwards gives "c" at 540, the second split unit as a glyph at 530 and "b" at 520.
  Draw(u"a" + kSplit + u"b" + kSplit + u"c");
  EXPECT_EQ(canvas.drawn, (std::vector<DrawnText>{{2, 7, u"a", kStart},
                                                  {540, 7, u"c", kStart},
                                                  {530, 7, u"\u00FF", kStart},
                                                  {520, 7, u"b", kStart}}));
}

TEST_F(MarkupLineTest, RightPartStartsInTheFontTheLeftPartLeftAndCodesGovernUnitsToTheirLeft) {
  // The underline set at the end of the left part is still in force when "c" is drawn. The bold
  // code is met next and so applies to "b", which stands to its left.
  Draw(u"a" + kUnderline + kSplit + u"b" + kBold + u"c");
  EXPECT_EQ(canvas.drawn, (std::vector<DrawnText>{{2, 7, u"a", kStart},
                                                  {540, 7, u"c", WithStyle(kStyleUnderline)},
                                                  {530, 7, u"b", WithStyle(kStyleBold)}}));
}

struct MissingArgumentCase {
  const char* name;
  char16_t code;
  // Size takes the 0 as it is, face and colour fall back to Arial and lime, and the pen code
  // leaves the font alone.
  FontState atLineEnd;    // the argument is 0
  FontState beforeSplit;  // the argument is the split unit 255
};

void PrintTo(const MissingArgumentCase& c, std::ostream* out) { *out << c.name; }

class MissingArgumentTest : public MarkupLineTest,
                            public testing::WithParamInterface<MissingArgumentCase> {};

TEST_P(MissingArgumentTest, AtTheEndOfTheLineTheArgumentIsZero) {
  Draw(u"ab" + U(GetParam().code));
  EXPECT_EQ(canvas.DrawnTexts(), u"ab");
  EXPECT_EQ(canvas.font, GetParam().atLineEnd);
}

// The split unit serves twice: as the argument, and still as the divider. With the pen code the
// argument sets the pen to 255 * 12 = 3060, but the right part starts from the edge regardless, so
// "b" stays at 540.
TEST_P(MissingArgumentTest, BeforeTheSplitTheArgumentIsTheSplitUnitAndTheRightPartStaysAtTheEdge) {
  Draw(u"a" + U(GetParam().code) + kSplit + u"b");
  EXPECT_EQ(canvas.drawn,
            (std::vector<DrawnText>{{2, 7, u"a", kStart}, {540, 7, u"b", GetParam().beforeSplit}}));
}

INSTANTIATE_TEST_SUITE_P(
    Codes, MissingArgumentTest,
    testing::Values(MissingArgumentCase{"Size", 3, WithSize(0), WithSize(255)},
                    MissingArgumentCase{"Face", 161, WithFace(u"Arial"), WithFace(u"Arial")},
                    MissingArgumentCase{"Color", 175, WithColor(kLime), WithColor(kLime)},
                    MissingArgumentCase{"PenX", 253, kStart, kStart}),
    [](const testing::TestParamInfo<MissingArgumentCase>& info) { return info.param.name; });

// The colour code is reached after "c" and "b" are drawn, so neither is coloured. The unit to its
// left is the split unit, which names no colour and gives lime; that shows just in the font left
// behind.
TEST_F(MarkupLineTest, CodeFirstAfterTheSplitIsHandledLastWithTheSplitUnitAsArgument) {
  Draw(u"a" + kSplit + kColor + u"bc");
  EXPECT_EQ(canvas.drawn,
            (std::vector<DrawnText>{
                {2, 7, u"a", kStart}, {540, 7, u"c", kStart}, {530, 7, u"b", kStart}}));
  EXPECT_EQ(canvas.font, WithColor(kLime));
}

// The argument counts in steps of 12 pixels from 0, not from the line's x: 10 * 12 = 120, where
// "b" is drawn.
TEST_F(MarkupLineTest, PenCodeInTheLeftPartPlacesTheNextUnit) {
  Draw(u"a" + kPenX + U(10) + u"bc");
  EXPECT_EQ(canvas.drawn,
            (std::vector<DrawnText>{
                {2, 7, u"a", kStart}, {120, 7, u"b", kStart}, {130, 7, u"c", kStart}}));
}

// After "c" the pen code takes the 10 to its left and sets the pen to 120. Units to the left end
// there, so "b" starts at 120 - 10 = 110 and "a" at 100.
TEST_F(MarkupLineTest, PenCodeInTheRightPartEndsTheUnitsToItsLeftThere) {
  Draw(kSplit + u"ab" + U(10) + kPenX + u"c");
  EXPECT_EQ(canvas.drawn,
            (std::vector<DrawnText>{
                {540, 7, u"c", kStart}, {110, 7, u"b", kStart}, {100, 7, u"a", kStart}}));
}

// The next position is 65532 + 10 = 65542, which leaves 6 after taking off 65536.
TEST_F(MarkupLineTest, PenWrapsAtSixteenBitsGoingRight) {
  Draw(kPenX + U(5461) + u"ab");  // 5461 * 12 = 65532
  EXPECT_EQ(canvas.drawn, (std::vector<DrawnText>{{65532, 7, u"a", kStart}, {6, 7, u"b", kStart}}));
}

TEST_F(MarkupLineTest, PenPositionFromACodeWrapsAtSixteenBits) {
  // The product itself wraps too: 65544 - 65536 = 8.
  Draw(kPenX + U(5462) + u"a");  // 5462 * 12 = 65544
  EXPECT_EQ(canvas.drawn, (std::vector<DrawnText>{{8, 7, u"a", kStart}}));
}

TEST_F(MarkupLineTest, RightPartWiderThanTheEdgeWrapsBelowZero) {
  // 55 units of 10 pixels fill the 550 up to the edge exactly, so the one at index 54 is at 0. The
  // next would be at -10, which wraps to 65536 - 10 = 65526.
  Draw(kSplit + std::u16string(56, u'w'));
  ASSERT_EQ(canvas.drawn.size(), 56u);
  EXPECT_EQ(canvas.drawn[0].x, 540);
  EXPECT_EQ(canvas.drawn[54].x, 0);
  EXPECT_EQ(canvas.drawn[55].x, 65526);
}

}  // namespace
}  // namespace vi
