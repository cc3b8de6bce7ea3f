#include "core/window/error_text.h"

#include <gtest/gtest.h>

#include <string>

#include "core/text/convert.h"

namespace vi {
namespace {

struct TextCase {
  std::u16string message;
  std::u16string shown;
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << '"' << Utf16ToUtf8(c.message) << '"'; }

class ErrorBoxTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(ErrorBoxTextTest, EndsWithAFullStopWhenTheLastUnitSortsAfterIt) {
  EXPECT_EQ(ErrorBoxText(GetParam().message), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, ErrorBoxTextTest,
    testing::Values(TextCase{u"Socket Error # 10061", u"Socket Error # 10061."},
                    TextCase{u"Zugriff verweigert", u"Zugriff verweigert."},
                    TextCase{u"Verbindung abgelehnt.", u"Verbindung abgelehnt."},
                    TextCase{u"Not enough free space !", u"Not enough free space !"},
                    TextCase{u"trailing blank ", u"trailing blank "},
                    TextCase{u"line\r\n", u"line\r\n"}, TextCase{u"line\n", u"line\n"},
                    TextCase{u"comma,", u"comma,"},         // ',' sorts before '.'
                    TextCase{u"question?", u"question?."},  // '?' sorts after '.'
                    TextCase{u"path/", u"path/."},          // '/' is the unit right after '.'
                    TextCase{u"ARRET\u00C9", u"ARRET\u00C9."}, TextCase{u".", u"."},
                    TextCase{u"", u""}));

struct TitleCase {
  std::u16string path;
  std::u16string title;
};

void PrintTo(const TitleCase& c, std::ostream* out) { *out << '"' << Utf16ToUtf8(c.path) << '"'; }

class ApplicationTitleTest : public testing::TestWithParam<TitleCase> {};

TEST_P(ApplicationTitleTest, IsTheFileNameUpToItsFirstDot) {
  EXPECT_EQ(ApplicationTitle(GetParam().path), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ApplicationTitleTest,
    testing::Values(TitleCase{u"C:\\Users\\me\\Downloads\\VeltranoInst.exe", u"VeltranoInst"},
                    TitleCase{u"Z:/tmp/build/VeltranoInst.exe", u"VeltranoInst"},
                    TitleCase{u"C:\\setup.d/v2\\VeltranoInst.exe", u"VeltranoInst"},
                    TitleCase{u"C:\\dir.d\\Veltrano.Inst.exe", u"Veltrano"},
                    TitleCase{u"VeltranoInst", u"VeltranoInst"}, TitleCase{u"C:\\dir\\", u""},
                    TitleCase{u"", u""}));

}  // namespace
}  // namespace vi
