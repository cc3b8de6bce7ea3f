#pragma once
// The local FTP server that CTest runs for the FTP client's tests (tests/fixtures/ftp_server.py):
// its port, a fresh home per test user, and the one test password.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/ftp/ftp_client.h"
#include "unit/support/pattern_bytes.h"

namespace vi {

struct FtpTestUser {
  // "<fault>-<test name>": the prefix chooses how the server misbehaves for this user.
  std::u16string name;
  std::filesystem::path home;

  // Puts a file with these bytes into the user's home.
  void AddFile(std::string_view fileName, std::string_view bytes) const;
  // The commands the server received from this user after logging in, with their arguments.
  std::vector<std::string> Commands() const;
};

// A test that talks to the server; it fails at once when the server is not running.
class FtpServerTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // A user with an empty home, named for the current test; "plain" for a well-behaved server.
  FtpTestUser NewUser(std::string_view fault = "plain") const;
  FtpEndpoint EndpointFor(const FtpTestUser& user) const;
  static std::u16string Password();

  std::uint16_t port_ = 0;
};

}  // namespace vi
