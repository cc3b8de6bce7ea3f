// Where the proxy and the mirror servers come from: the parsers of their forms, the choice of
// the proxy, the base64 of Basic credentials.

#include <gtest/gtest.h>

#include "core/net/http_proxy.h"
#include "core/session/command_line.h"
#include "core/session/proxy_choice.h"
#include "core/text/convert.h"
#include "core/trust/base64.h"
#include "unit/support/results.h"

namespace vi {
namespace {

TEST(HostPortForms, AreReadOrRefusedWithTheirReason) {
  struct Case {
    const char* text;
    HostPort expected;           // no host: refused
    const char16_t* reasonPart;  // for a refusal
  };
  const Case cases[] = {
      {"ftp.example.com", {"ftp.example.com", 21}, nullptr},
      {"mirror.example.com:2121", {"mirror.example.com", 2121}, nullptr},
      {" mirror.example.com", {}, u"erwartet: \" mirror.example.com\""},
      {"10.0.0.7:65535", {"10.0.0.7", 65535}, nullptr},
      {"host:1", {"host", 1}, nullptr},
      {"host:0", {}, u"Rechner[:Port 1-65535] erwartet: \"host:0\""},
      {"host:65536", {}, u"erwartet"},
      {"host:99999999", {}, u"erwartet"},
      {"host:", {}, u"erwartet"},
      {"host:21x", {}, u"erwartet"},
      {":21", {}, u"erwartet: \":21\""},
      {"", {}, u"erwartet"},
      {"two words:21", {}, u"erwartet"},
      {"[::1]:21", {}, u"IPv6-Adressen werden nicht unterstützt: \"[::1]:21\""},
      {"::1", {}, u"IPv6"},
      {"fe80::1:21", {}, u"IPv6"},
  };
  for (const Case& c : cases) {
    const Result<HostPort> parsed = ParseHostPort(c.text, 21);
    if (c.expected.host.empty()) {
      EXPECT_FALSE(parsed) << c.text;
      if (!parsed) {
        EXPECT_NE(parsed.error().message().find(c.reasonPart), std::u16string::npos)
            << c.text << ": " << Utf16ToUtf8(parsed.error().message());
      }
    } else {
      EXPECT_EQ(ValueOf(ParseHostPort(c.text, 21)), c.expected) << c.text;
    }
  }
}

TEST(FtpMirrorLists, SkipEmptyEntriesAndRefuseABadOne) {
  const std::string list = " ; a.example ;;b.example:2121; ";
  EXPECT_EQ(EntryAt(list, 0, 21), (HostPort{"a.example", 21}));
  EXPECT_EQ(EntryAt(list, 1, 21), (HostPort{"b.example", 2121}));
  EXPECT_EQ(EntryAt(list, 2, 21), std::nullopt);
  EXPECT_EQ(EntryAt("", 0, 21), std::nullopt);
  ExpectSuccess(CheckHostList(list, 21));
  ExpectSuccess(CheckHostList("", 21));
  EXPECT_NE(FailureOf(CheckHostList("a.example;b.example:70000", 21)).find(u"\"b.example:70000\""),
            std::u16string::npos);
  EXPECT_NE(FailureOf(CheckHostList("a.example;[2001:db8::1]", 21)).find(u"IPv6"),
            std::u16string::npos);
}

TEST(ProxyServerValues, GiveTheProxyForFtp) {
  struct Case {
    const char* value;
    const char* expected;
  };
  const Case cases[] = {
      {"proxy.corp:8080", "proxy.corp:8080"},
      {"proxy.corp", "proxy.corp"},
      {"ftp=ftpproxy:2121;http=web:8080", "ftpproxy:2121"},
      {"http=web:8080;ftp=ftpproxy:2121", "ftpproxy:2121"},
      {"http=web:8080;https=secure:8443", "web:8080"},
      {"https=secure:8443;socks=s:1080", "secure:8443"},
      {" http=web:3128 ; ", "web:3128"},
      {"socks=s:1080", ""},
      {"", ""},
      {"ftp=", ""},
      {"httpx=a:1", ""},
      {"ftp;http=web:8080", "web:8080"},
      {"a;b=c", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FtpProxyOf(c.value), c.expected) << c.value;
  // The address is read where it is used: the default port, and a refusal of what is none.
  EXPECT_EQ(ValueOf(ParseProxyAddress("proxy.corp")), (HostPort{"proxy.corp", 80}));
  EXPECT_EQ(ValueOf(ParseProxyAddress("dIrEcT")), HostPort{});
  EXPECT_EQ(ValueOf(ParseProxyAddress("")), HostPort{});
  for (const char* starred : {"******", "d*rect", "*"}) {
    const Result<HostPort> address = ParseProxyAddress(starred);
    EXPECT_TRUE(!address || !address->host.empty()) << starred << " is taken for DIRECT";
  }
  EXPECT_FALSE(ParseProxyAddress("proxy.corp:0"));
  EXPECT_FALSE(ParseProxyAddress("[::1]:8080"));
}

TEST(ProxyOverridePatterns, NameTheHostsReachedDirectly) {
  struct Case {
    const char* overrides;
    const char* host;
    bool bypassed;
  };
  const Case cases[] = {
      {"<local>", "fileserver", true},
      {"<local>", "ftp.example.com", false},
      {"<local>", "127.0.0.1", false},
      {"*.example.com", "ftp.example.com", true},
      {"*.example.com", "FTP.Example.COM", true},
      {"*.example.com", "example.com", false},
      {"*.example.com", "ftp.example.com.evil", false},
      {"10.*", "10.1.2.3", true},
      {"10.*", "110.1.2.3", false},
      {"intranet;*.corp; <local> ", "a.corp", true},
      {"intranet;*.corp", "intranet", true},
      {"intranet;*.corp", "intranet2", false},
      {"ftp.*.com", "ftp.example.com", true},
      {"*", "anything.at.all", true},
      {"", "fileserver", false},
      {";;", "fileserver", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BypassesProxy(c.overrides, c.host), c.bypassed) << c.overrides << " / " << c.host;
  }
}

TEST(ProxySwitch, TakesAnAddressOrDirect) {
  struct Case {
    const char16_t* arguments;
    bool accepted;
  };
  const Case cases[] = {
      {u"/PROXY=proxy.corp:8080", true}, {u"/proxy=DIRECT", true},      {u"-PROXY=direct", true},
      {u"/PROXY=proxy.corp", true},      {u"/PROXY=", false},           {u"/PROXY", false},
      {u"/PROXY=proxy:0", false},        {u"/PROXY=[::1]:8080", false}, {u"/PROXYUSER=", false},
      {u"/PROXYPASSWORD", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(!ParseCommandLine(c.arguments).rejected, c.accepted) << Utf16ToUtf8(c.arguments);
  }
  EXPECT_FALSE(ParseCommandLine(u"/PROXY=proxy:0").proxy) << "a refused address is not taken";
  const CommandLine options =
      ParseCommandLine(u"/PROXYUSER=anna /PROXY=\"p.corp:3128\" /PROXYPASSWORD=\"s3 cret\"");
  EXPECT_EQ(options.proxy, u"p.corp:3128");
  EXPECT_EQ(options.proxyUser, u"anna");
  EXPECT_EQ(options.proxyPassword, u"s3 cret");
}

TEST(ProxyChoice, TakesTheFirstThatNamesOne) {
  const ProxySettings configured{"configured:3128", "cu", "cp", {}};
  const InternetSettings user{true, "http=users:8080", "<local>"};
  const auto choose = [&](std::u16string_view arguments, const ProxySettings& fromSettings,
                          const InternetSettings& internet) {
    return ChooseProxy(ParseCommandLine(arguments), fromSettings, internet);
  };

  const ProxySettings given =
      choose(u"/PROXY=cmd:1 /PROXYUSER=u /PROXYPASSWORD=p", configured, user);
  EXPECT_EQ(given.address, "cmd:1");
  EXPECT_EQ(given.user, "u");
  EXPECT_EQ(given.password, "p");
  EXPECT_EQ(choose(u"/PROXY=DIRECT", configured, user).address, "DIRECT");
  EXPECT_EQ(choose(u"", configured, user).address, "configured:3128");
  EXPECT_EQ(choose(u"", configured, user).password, "cp");
  // A [Proxy] section that says DIRECT keeps the user's proxy away too.
  EXPECT_EQ(choose(u"", {"DIRECT", {}, {}, {}}, user).address, "DIRECT");
  const ProxySettings users = choose(u"", {}, user);
  EXPECT_EQ(users.address, "users:8080");
  EXPECT_EQ(users.bypass, "<local>");
  EXPECT_EQ(choose(u"", {}, {false, "users:8080", ""}).address, "");
  EXPECT_EQ(choose(u"", {}, {true, "socks=s:1080", ""}).address, "");
}

TEST(Base64Encoding, IsTheCanonicalText) {
  // RFC 4648, section 10.
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [bytes, text] : vectors) EXPECT_EQ(EncodeBase64(bytes), text) << bytes;
  const std::string all = [] {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
    return bytes;
  }();
  EXPECT_EQ(DecodeBase64(EncodeBase64(all)), all);
}

}  // namespace
}  // namespace vi
