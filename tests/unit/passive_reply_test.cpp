/*
 * Feeds whole FTP reply lines to the two parsers and compares the port they return; a malformed
 * reply must give an empty result, not a port of 0.
 */
#include "core/ftp/passive_reply.h"

#include <gtest/gtest.h>

namespace vi {
namespace {

TEST(ExtendedPassivePort, ReadsThePortBetweenTheDelimiters) {
  EXPECT_EQ(ExtendedPassivePort("229 Entering Extended Passive Mode (|||6446|)"), 6446);
  // The delimiter need not be a bar, but the same character has to stand in all four places.
  EXPECT_EQ(ExtendedPassivePort("229 (!!!65535!)"), 65535);
  EXPECT_EQ(ExtendedPassivePort("229 ok (|||1|)."), 1);
}

TEST(ExtendedPassivePort, RefusesMalformedReplies) {
  // Port 0 and 65536 lie just outside the accepted range of 1 to 65535.
  for (const char* reply :
       {"229 Entering Extended Passive Mode", "229 (||6446|)", "229 (|||6446)", "229 (|||0|)",
        "229 (|||65536|)", "229 (|||123456|)", "229 (|||-1|)", "229 (|||port|)", "229 (1116446|)",
        "229 (|!|6446|)", "229 (|||6446!)"}) {
    EXPECT_FALSE(ExtendedPassivePort(reply)) << reply;
  }
}

TEST(PassivePort, ReadsThePortAndLeavesTheAddressAside) {
  // The last two numbers are the high and low byte of the port: 186 * 256 + 47 = 47663.
  EXPECT_EQ(PassivePort("227 Entering Passive Mode (127,0,0,2,186,47)."), 186 * 256 + 47);
  EXPECT_EQ(PassivePort("227 =10,0,0,1,0,21"), 21);
  EXPECT_EQ(PassivePort("227 Entering Passive Mode 192,168,1,1,255,255"), 65535);
}

TEST(PassivePort, RefusesMalformedReplies) {
  for (const char* reply :
       {"227 Entering Passive Mode", "227 (127,0,0,1,186)", "227 (127,0,0,1,256,1)",
        "227 (127,0,0,1,0,0)", "227 (127,0,0,1,1000,1)", "227 (127.0.0.1,186,47)",
        "227 (127,0,0,1,,47)", "227"}) {
    EXPECT_FALSE(PassivePort(reply)) << reply;
  }
}

}  // namespace
}  // namespace vi
