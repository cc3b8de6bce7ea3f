/*
 * Ties the tests to a server process through a shared directory: the port is read from a file
 * there, homes are created under `root`, and received commands are read back from one file per
 * user. SetUp has to run before EndpointFor, which otherwise hands out port 0.
 */
#include "unit/support/ftp_test_server.h"

#include <fstream>

namespace vi {
namespace {

const std::filesystem::path kServerDir = VI_FTP_SERVER_DIR;

std::string CurrentTestName() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "-" + test->name();
  // The name becomes a folder name, so the slashes of parameterised tests must go: suite
  // "Sizes/Ftp" with test "Reads/0" gives "Sizes-Ftp-Reads-0".
  for (char& c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!plain) c = '-';
  }
  return name;
}

}  // namespace

void FtpTestUser::AddFile(std::string_view fileName, std::string_view bytes) const {
  std::ofstream file(home / fileName, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(file.good()) << "cannot write " << (home / fileName).string();
}

std::vector<std::string> FtpTestUser::Commands() const {
  // A log file that cannot be opened gives an empty list, not a failure.
  std::ifstream file(kServerDir / "commands" / std::string(name.begin(), name.end()));
  std::vector<std::string> commands;
  for (std::string line; std::getline(file, line);) commands.push_back(line);
  return commands;
}

void FtpServerTest::SetUp() {
  std::ifstream portFile(kServerDir / "port");
  unsigned port = 0;
  // Checked while still unsigned, so 70000 is refused before the cast below could turn it into
  // 4464.
  if (!(portFile >> port) || port == 0 || port > 65535) {
    FAIL() << "The FTP test server is not running; CTest starts it (fixture ftp_server), or: "
              "tests/fixtures/ftp_server.py start --dir "
           << kServerDir.string() << " --password <as in CMakeLists.txt>";
  }
  port_ = static_cast<std::uint16_t>(port);
}

FtpTestUser FtpServerTest::NewUser(std::string_view fault) const {
  const std::string name = std::string(fault) + "-" + CurrentTestName();
  const std::filesystem::path home = kServerDir / "root" / name;
  // The name is the same in every run of a test, so leftovers go first. A second call with the
  // same fault in one test empties the first user's home too.
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home);
  return {std::u16string(name.begin(), name.end()), home};
}

FtpEndpoint FtpServerTest::EndpointFor(const FtpTestUser& user) const {
  return {u"127.0.0.1", port_, user.name, Password()};
}

std::u16string FtpServerTest::Password() {
  const std::string_view password = VI_FTP_TEST_PASSWORD;
  return std::u16string(password.begin(), password.end());
}

}  // namespace vi
