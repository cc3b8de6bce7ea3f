#include "core/ask/ask_layout.h"

#include <gtest/gtest.h>

namespace vi {
namespace {

TEST(SplitFirstField, CutsUpToTheFirstSeparator) {
  std::u16string text = u"a|b|c";
  EXPECT_EQ(SplitFirstField(text), u"a");
  EXPECT_EQ(text, u"b|c");
  text = u"|x";
  EXPECT_EQ(SplitFirstField(text), u"");
  EXPECT_EQ(text, u"x");
  text = u"whole";
  EXPECT_EQ(SplitFirstField(text), u"whole");
  EXPECT_EQ(text, u"");
}

struct CaptionCase {
  std::u16string caption;
  std::u16string german, french, english, other;
};

TEST(LayOutAsk, CaptionVariantByLanguage) {
  const CaptionCase cases[] = {
      {u"Frage", u"Frage", u"Frage", u"Frage", u"Frage"},
      {u"Frage|Question", u"Frage", u"Question", u"Frage", u"Frage"},
      {u"Frage||Ask", u"Frage", u"Frage", u"Ask", u"Frage"},
      {u"Frage|Question|Ask|more", u"Frage", u"Question", u"Ask|more", u"Frage"},
      {u"|Question|Ask", u"", u"Question", u"Ask", u""},
      {u"", u"", u"", u"", u""},
  };
  for (const CaptionCase& c : cases) {
    SCOPED_TRACE(std::string(c.caption.begin(), c.caption.end()));
    EXPECT_EQ(LayOutAsk(c.caption, u"", u"", 0, Language::German).caption, c.german);
    EXPECT_EQ(LayOutAsk(c.caption, u"", u"", 0, Language::French).caption, c.french);
    EXPECT_EQ(LayOutAsk(c.caption, u"", u"", 0, Language::English).caption, c.english);
    EXPECT_EQ(LayOutAsk(c.caption, u"", u"", 0, Language{3}).caption, c.other);
  }
}

TEST(LayOutAsk, MessageLines) {
  using Lines = std::vector<std::u16string>;
  EXPECT_EQ(LayOutAsk(u"", u"", u"", 0, Language::German).lines, Lines{u""});
  EXPECT_EQ(LayOutAsk(u"", u"one", u"", 0, Language::German).lines, Lines{u"one"});
  EXPECT_EQ(LayOutAsk(u"", u"one|", u"", 0, Language::German).lines, Lines{u"one"});
  EXPECT_EQ(LayOutAsk(u"", u"one||two", u"", 0, Language::German).lines,
            (Lines{u"one", u"", u"two"}));
  EXPECT_EQ(LayOutAsk(u"", u"|two", u"", 0, Language::German).lines, (Lines{u"", u"two"}));
  EXPECT_EQ(LayOutAsk(u"", u"||", u"", 0, Language::German).lines, (Lines{u"", u""}));
}

TEST(LayOutAsk, TextsAreShortStrings) {
  const std::u16string longLine(300, u'm');
  EXPECT_EQ(LayOutAsk(longLine, u"", u"", 0, Language::German).caption, longLine.substr(0, 255));
  // A separator past the 255th unit is cut off with the rest.
  EXPECT_EQ(
      LayOutAsk(u"", std::u16string(255, u'm') + u"|x", u"", 0, Language::German).lines.size(), 1u);
  const AskLayout layout = LayOutAsk(u"", u"", std::u16string(60, u'a'), 0, Language::German);
  EXPECT_EQ(layout.abortCaption, std::u16string(50, u'a'));
  EXPECT_TRUE(layout.abort.visible);
}

struct ModeCase {
  int mode;
  int okLeft;
  bool noVisible;
  int abortLeft;
  bool noIsCancel;
  AskFocus focus;
};

TEST(LayOutAsk, ButtonsByMode) {
  const ModeCase cases[] = {
      {0, 100, true, 182, true, AskFocus::Ok},       {1, 100, true, 182, false, AskFocus::List},
      {2, 211, true, 100, false, AskFocus::List},    {3, 211, false, 182, false, AskFocus::List},
      {4, 100, true, 182, true, AskFocus::No},       {5, 211, false, 182, false, AskFocus::List},
      {6, 211, false, 182, false, AskFocus::List},   {7, 211, false, 182, false, AskFocus::List},
      {255, 211, false, 182, false, AskFocus::List},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.mode);
    for (const std::u16string abortCaption : {u"", u"Abbruch"}) {
      const AskLayout layout = LayOutAsk(u"", u"", abortCaption, c.mode, Language::German);
      EXPECT_EQ(layout.ok.left, c.okLeft);
      EXPECT_TRUE(layout.ok.visible);
      EXPECT_EQ(layout.no.left, 293);
      EXPECT_EQ(layout.no.visible, c.noVisible);
      EXPECT_EQ(layout.abort.left, c.abortLeft);
      EXPECT_EQ(layout.abort.visible, !abortCaption.empty());
      EXPECT_EQ(layout.abortCaption, abortCaption);
      EXPECT_EQ(layout.noIsCancel, c.noIsCancel);
      EXPECT_EQ(layout.focus, c.focus);
    }
  }
}

TEST(LayOutAsk, NoCaptionByLanguage) {
  EXPECT_EQ(LayOutAsk(u"", u"", u"", 0, Language::German).noCaption, u"&Nein");
  EXPECT_EQ(LayOutAsk(u"", u"", u"", 0, Language::French).noCaption, u"Non");
  EXPECT_EQ(LayOutAsk(u"", u"", u"", 0, Language::English).noCaption, u"No");
  EXPECT_EQ(LayOutAsk(u"", u"", u"", 0, Language{9}).noCaption, u"&Nein");
}

}  // namespace
}  // namespace vi
