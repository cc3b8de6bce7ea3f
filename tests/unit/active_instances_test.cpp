#include "core/install/active_instances.h"

#include <gtest/gtest.h>

#include "core/language/language.h"
#include "core/ui/modal_result.h"
#include "support/fake_file_system.h"

namespace vi {
namespace {

using namespace std::string_literals;

TEST(CountTextLines, CountsLinesOfEveryEncoding) {
  const struct {
    std::string content;
    std::size_t lines;
  } cases[] = {
      {"", 0},
      {"\n", 1},
      {"\r\n", 1},
      {"\r", 1},
      {"a", 1},
      {"a\n", 1},
      {"a\nb", 2},
      {"a\r\nb\r\n", 2},
      {"a\rb\rc", 3},
      {"a\n\nb", 3},
      {"\n\n", 2},
      {"a\r\rb", 3},
      {"a\n\r", 2},
      {"\xEF\xBB\xBF", 0},
      {"\xEF\xBB\xBF"
       "a\r\nb",
       2},
      {"\xEF\xBB\xBF"
       "\xC3\xA4\n\xC3\xA4",
       2},
      {"\xFF\xFE", 0},
      {"\xFF\xFE"
       "a\0\r\0\n\0b\0"s,
       2},
      {"\xFF\xFE"
       "\n\0\n\0"s,
       2},
      {"\xFF\xFE"
       "\0\n"s,
       1},  // U+0A00 is no line break
      {"\xFE\xFF"
       "\0a\0\r\0\n\0b"s,
       2},
      {"\xFE\xFF"
       "\n\0"s,
       1},  // U+0A00 again
      {"\xFF\xFE"
       "a\0\n"s,
       1},                // a lone last byte is no line break...
      {"\xFF\xFE\n", 1},  // ...but text
      {"\xE4\r\n\xFC", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.content));
    EXPECT_EQ(CountTextLines(c.content), c.lines);
  }
}

TEST(ActiveInstancesPrompt, TwoMarkupLinesPerLanguage) {
  EXPECT_EQ(ActiveInstancesPrompt(Language::German),
            u"Anwendung auf allen Geräten \x10"
            u"beenden\x11 - bereit ?|\x03\x08"
            u"Nein: Meldung ist falsch");
  EXPECT_EQ(ActiveInstancesPrompt(Language::French),
            u"\x10Quitter l'application\x11 partout - prêt ?|\x03\x08"
            u"Non: Message est faux");
  const std::u16string english =
      u"\x10"
      u"Close the application\x11 on all devices - ready ?|\x03\x08"
      u"No: Message is incorrect";
  EXPECT_EQ(ActiveInstancesPrompt(Language::English), english);
  EXPECT_EQ(ActiveInstancesPrompt(Language{200}), english);
}

TEST(ActiveInstancesCaption, CountThenXActive) {
  EXPECT_EQ(ActiveInstancesCaption(2), u"2x active");
  EXPECT_EQ(ActiveInstancesCaption(12), u"12x active");
}

class ConfirmNoActiveInstancesTest : public testing::Test {
 protected:
  // Asks, records the caption, and answers with the next answer after letting `between` change
  // the files.
  bool Confirm(std::vector<ModalAnswer> answers, std::function<void(int question)> between = {}) {
    return ConfirmNoActiveInstances(kList, language, files,
                                    [&](std::u16string_view caption, std::u16string_view message) {
                                      captions.emplace_back(caption);
                                      lastMessage = message;
                                      const int question = static_cast<int>(captions.size());
                                      if (question > static_cast<int>(answers.size())) {
                                        ADD_FAILURE() << "asked too often";
                                        return ModalAnswer::No;
                                      }
                                      if (between) between(question);
                                      return answers[question - 1];
                                    });
  }

  const Path kList = u"D:\\Apps\\Veltrano\\VELul.txt";
  FakeFileSystem files;
  std::vector<std::u16string> captions;
  std::u16string lastMessage;
  Language language = Language::English;
};

TEST_F(ConfirmNoActiveInstancesTest, NoListFileNoQuestion) {
  EXPECT_TRUE(Confirm({}));
  EXPECT_TRUE(captions.empty());
  EXPECT_FALSE(files.Exists(kList));
}

TEST_F(ConfirmNoActiveInstancesTest, EmptyListFileIsDeletedWithoutQuestion) {
  files.files[kList] = "";
  EXPECT_TRUE(Confirm({}));
  EXPECT_TRUE(captions.empty());
  EXPECT_FALSE(files.Exists(kList));
}

TEST_F(ConfirmNoActiveInstancesTest, AsksWithFreshCountUntilListIsEmpty) {
  files.files[kList] = "pc1\r\npc2\r\npc3\r\n";
  EXPECT_TRUE(Confirm({ModalAnswer::Ok, ModalAnswer::Ok},
                      [&](int question) { files.files[kList] = question == 1 ? "pc2\r\n" : ""; }));
  EXPECT_EQ(captions, (std::vector<std::u16string>{u"3x active", u"1x active"}));
  EXPECT_EQ(lastMessage, ActiveInstancesPrompt(Language::English));
  EXPECT_FALSE(files.Exists(kList));
}

// A damaged list of many megabytes is counted over its start only: four-byte lines up to the
// limit.
TEST_F(ConfirmNoActiveInstancesTest, OnlyTheStartOfAHugeListIsCounted) {
  std::string list;
  while (list.size() < 8 * kMaxActiveInstancesList) list += "pc\r\n";
  files.files[kList] = list;
  EXPECT_TRUE(Confirm({ModalAnswer::No}));
  EXPECT_EQ(captions,
            std::vector<std::u16string>{ActiveInstancesCaption(kMaxActiveInstancesList / 4)});
  EXPECT_FALSE(files.Exists(kList));
}

TEST_F(ConfirmNoActiveInstancesTest, OkRepeatsTheQuestionWhileLinesRemain) {
  files.files[kList] = "a\nb\n";
  EXPECT_TRUE(Confirm({ModalAnswer::Ok, ModalAnswer::Ok, ModalAnswer::Ok, ModalAnswer::No}));
  EXPECT_EQ(captions, std::vector<std::u16string>(4, u"2x active"));
  EXPECT_FALSE(files.Exists(kList));
}

TEST_F(ConfirmNoActiveInstancesTest, AnyOtherAnswerStopsAndDeletesTheList) {
  for (const ModalAnswer answer : {ModalAnswer::No, ModalAnswer::Closed, ModalAnswer::Abort}) {
    files.files[kList] = "a\nb\n";
    captions.clear();
    EXPECT_TRUE(Confirm({answer}));
    EXPECT_EQ(captions.size(), 1u);
    EXPECT_FALSE(files.Exists(kList));
  }
}

TEST_F(ConfirmNoActiveInstancesTest, ListGoneMeansNoActiveInstance) {
  files.files[kList] = "a\n";
  EXPECT_TRUE(Confirm({ModalAnswer::Ok}, [&](int) { files.files.erase(kList); }));
  EXPECT_EQ(captions.size(), 1u);
}

TEST_F(ConfirmNoActiveInstancesTest, LockedListKeepsTheLastCount) {
  files.files[kList] = "a\nb\n";
  EXPECT_TRUE(Confirm({ModalAnswer::Ok, ModalAnswer::Ok, ModalAnswer::Ok}, [&](int question) {
    if (question == 1) files.locked.insert(kList);
    if (question == 2) {
      files.locked.erase(kList);
      files.files[kList] = "";
    }
  }));
  EXPECT_EQ(captions, std::vector<std::u16string>(2, u"2x active"));
  EXPECT_FALSE(files.Exists(kList));
}

TEST_F(ConfirmNoActiveInstancesTest, LockedFromTheStartNoQuestion) {
  files.files[kList] = "a\n";
  files.locked.insert(kList);
  EXPECT_TRUE(Confirm({}));
  EXPECT_TRUE(captions.empty());
  EXPECT_EQ(files.removeCalls, std::vector<Path>{kList});
}

TEST_F(ConfirmNoActiveInstancesTest, AsksInTheInterfaceLanguage) {
  language = Language::French;
  files.files[kList] = "\n";
  Confirm({ModalAnswer::No});
  EXPECT_EQ(captions, std::vector<std::u16string>{u"1x active"});
  EXPECT_EQ(lastMessage, ActiveInstancesPrompt(Language::French));
}

}  // namespace
}  // namespace vi
