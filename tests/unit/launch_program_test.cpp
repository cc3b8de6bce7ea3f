/*
 * Checks what LaunchProgram hands to the shell and what it tells the user when the shell declines.
 * A fake shell notes requests and messages and answers with a preset result, which LaunchProgram
 * has to return unchanged.
 */
#include "core/install/launch_program.h"

#include <gtest/gtest.h>

#include <vector>

namespace vi {
namespace {

class FakeShell : public ProgramShell {
 public:
  bool ShellOpen(const Path& file, const std::u16string& parameters,
                 const Path& directory) override {
    // The three arguments are joined with bars, so that one comparison covers all of them and
    // their order.
    requests.push_back(file + u"|" + parameters + u"|" + directory);
    return accepts;
  }
  void ShowMessage(std::u16string text) override { messages.push_back(std::move(text)); }

  bool accepts = true;
  std::vector<std::u16string> requests;
  std::vector<std::u16string> messages;
};

TEST(LaunchProgram, PassesTheRequestAndTellsWhetherTheShellTookIt) {
  struct Case {
    bool accepts;
    std::u16string parameters;
    std::u16string passed;
    std::u16string message;  // empty: none
  };
  const Case cases[] = {
      {true, u"", u"", u""},
      {true, u"-a b", u"-a b", u""},
      {true, u"\u00A7secret", u"secret", u""},
      {false, u"", u"", u"failed Exec: C:\\p\\x.exe []"},
      {false, u"-a b", u"-a b", u"failed Exec: C:\\p\\x.exe [-a b]"},
      {false, u"\u00A7secret", u"secret", u"failed Exec: C:\\p\\x.exe"},
      {false, u"\u00A7", u"", u"failed Exec: C:\\p\\x.exe"},
      {false, u"x\u00A7", u"x\u00A7", u"failed Exec: C:\\p\\x.exe [x\u00A7]"},
  };
  for (const Case& c : cases) {
    FakeShell shell;
    shell.accepts = c.accepts;
    EXPECT_EQ(LaunchProgram(shell, u"C:\\p\\x.exe", c.parameters, u"C:\\p\\"), c.accepts);
    EXPECT_EQ(shell.requests,
              std::vector<std::u16string>{u"C:\\p\\x.exe|" + c.passed + u"|C:\\p\\"});
    EXPECT_EQ(shell.messages,
              c.message.empty() ? std::vector<std::u16string>{} : std::vector{c.message});
  }
}

}  // namespace
}  // namespace vi
