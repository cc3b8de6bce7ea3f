// The parsers of the vendor's list, key and signature: outside input, taken or refused whole.

#include <gtest/gtest.h>

#include "core/error.h"
#include "core/text/convert.h"
#include "core/trust/base64.h"
#include "core/trust/checksum_list.h"
#include "core/trust/der.h"
#include "unit/support/results.h"
#include "unit/support/trust_forms.h"

namespace vi {
namespace {

const std::string kHexA = std::string(62, 'a') + "0f";
const std::string kHexB = std::string(32, '0') + std::string(32, 'F');

Sha256Digest DigestA() {
  Sha256Digest digest;
  digest.fill(0xaa);
  digest[31] = 0x0f;
  return digest;
}

// The message the text is refused with; empty when it is taken.
template <typename Parse>
std::u16string Refusal(Parse parse, std::string_view input) {
  const auto parsed = parse(input);
  return parsed ? u"" : parsed.error().message();
}

TEST(ChecksumList, TakesWhatSha256sumWrites) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"text mode, LF, names not in order",
       kHexB + "  libeay32.dll\n" + kHexA + "  Veltrano.exe\n" + kHexA + "  dialBook.txt\n",
       {"libeay32.dll", "Veltrano.exe", "dialBook.txt"}},
      {"binary mode, CRLF, no final break",
       kHexA + " *Veltrano.exe\r\n" + kHexB + " *a b.txt",
       {"Veltrano.exe", "a b.txt"}},
      {"blank lines", "\n\r\n" + kHexA + "  Veltrano.exe\n\n", {"Veltrano.exe"}},
      {"upper-case hex", kHexB + "  x\n", {"x"}},
      {"the header's lines first",
       "# product: Veltrano\r\n\n#\n# other: x\n" + kHexA + "  y\n",
       {"y"}},
  };
  for (const Case& c : cases) {
    const ChecksumList list = ValueOf(ParseChecksumList(c.text));
    ASSERT_EQ(list.size(), c.names.size()) << c.what;
    for (const std::string& name : c.names) {
      EXPECT_NE(ListedDigest(list, name), nullptr) << c.what << name;
    }
    EXPECT_EQ(ListedDigest(list, "elsewhere.exe"), nullptr) << c.what;
  }
  const ChecksumList list = ValueOf(ParseChecksumList(kHexA + "  Veltrano.exe\n"));
  ASSERT_NE(ListedDigest(list, "Veltrano.exe"), nullptr);
  EXPECT_EQ(*ListedDigest(list, "Veltrano.exe"), DigestA());
  const ChecksumList upper = ValueOf(ParseChecksumList(kHexB + "  x\n"));
  ASSERT_NE(ListedDigest(upper, "x"), nullptr);
  EXPECT_EQ((*ListedDigest(upper, "x"))[0], 0);
  EXPECT_EQ((*ListedDigest(upper, "x"))[31], 0xff);
}

TEST(ChecksumList, RefusesMalformedListsNamingTheLine) {
  const auto parse = [](std::string_view text) { return ParseChecksumList(text); };
  const std::u16string line2 = u"Die Dateiliste ist fehlerhaft, Zeile 2: ";
  const std::string good = kHexA + "  Veltrano.exe\n";
  struct Case {
    const char* what;
    std::string text;
    std::u16string message;
  };
  const Case cases[] = {
      {"empty", "", u"Die Dateiliste ist leer."},
      {"blank lines only", "\r\n\n", u"Die Dateiliste ist leer."},
      {"63 digits", good + kHexA.substr(1) + "  x\n",
       line2 + u"keine Prüfsumme aus 64 Hexadezimalziffern."},
      {"65 digits", good + kHexA + "0  x\n", line2 + u"nach der Prüfsumme fehlt der Dateiname."},
      {"not hex", good + "g" + kHexA.substr(1) + "  x\n",
       line2 + u"keine Prüfsumme aus 64 Hexadezimalziffern."},
      {"one blank", good + kHexA + " x\n", line2 + u"nach der Prüfsumme fehlt der Dateiname."},
      {"no name", good + kHexA + "  \n", line2 + u"nach der Prüfsumme fehlt der Dateiname."},
      {"a header line after an entry", good + "# version: 1\n",
       line2 + u"keine Prüfsumme aus 64 Hexadezimalziffern."},
      {"only a header", "# product: Veltrano\n", u"Die Dateiliste ist leer."},
      {"listed twice", good + kHexB + " *Veltrano.exe\n",
       line2 + u"die Datei ist zweimal aufgeführt."},
      {"listed twice, apart", kHexB + "  x\n" + good + kHexA + "  x\n",
       u"Die Dateiliste ist fehlerhaft, Zeile 3: die Datei ist zweimal aufgeführt."},
      {"line too long", good + kHexA + "  " + std::string(256, 'n') + "\n", line2 + u"zu lang."},
      {"CR ending the name", good + kHexA + "  x\r\r\n",
       line2 + u"der Dateiname enthält ein Steuerzeichen."},
      {"NUL in the name", good + kHexA + std::string("  a\0b\n", 6),
       line2 + u"der Dateiname enthält ein Steuerzeichen."},
      {"escaped name", good + "\\" + kHexA + "  a\\\\b\n",
       line2 + u"keine Prüfsumme aus 64 Hexadezimalziffern."},
      {"over 64 KiB", good + std::string(kMaxChecksumList, '\n'), u"Die Dateiliste ist zu groß."},
  };
  for (const Case& c : cases) EXPECT_EQ(Refusal(parse, c.text), c.message) << c.what;
  // The longest line that is taken.
  EXPECT_EQ(ValueOf(ParseChecksumList(kHexA + "  " + std::string(255, 'n'))).size(), 1u);
}

std::array<std::uint8_t, 64> Coordinates() {
  std::array<std::uint8_t, 64> xy{};
  for (std::size_t i = 0; i < xy.size(); ++i) xy[i] = static_cast<std::uint8_t>(200 + i);
  return xy;
}

TEST(P256PublicKey, TakesASubjectPublicKeyInfoOnP256) {
  EXPECT_EQ(ValueOf(ParseP256PublicKey(P256KeyDer(Coordinates()))).xy, Coordinates());
}

TEST(P256PublicKey, RefusesEverythingElse) {
  const auto parse = [](std::string_view der) { return ParseP256PublicKey(der); };
  const std::string good = P256KeyDer(Coordinates());
  std::string p384 = good;
  p384.replace(13, 10, std::string("\x06\x05\x2b\x81\x04\x00\x22", 7));
  p384[3] = 0x10;
  p384[1] = 0x56;
  std::string rsa = good;
  rsa.replace(6, 7, std::string("\x2a\x86\x48\x86\xf7\x0d\x01", 7));
  std::string compressed = good;
  compressed[26] = 0x02;
  std::string longForm = good;
  longForm.replace(1, 1, std::string("\x81\x59", 2));
  const std::u16string bad = u"Der öffentliche Schlüssel hat keine gültige Form.";
  struct Case {
    const char* what;
    std::string der;
    std::u16string message;
  };
  const Case cases[] = {
      {"empty", "", bad},
      {"truncated", good.substr(0, good.size() - 1), bad},
      {"cut in the header", good.substr(0, 10), bad},
      {"trailing bytes", good + '\0', bad},
      {"wrong curve", p384, u"Der öffentliche Schlüssel liegt nicht auf der Kurve P-256."},
      {"not an EC key", rsa, u"Der öffentliche Schlüssel ist kein EC-Schlüssel."},
      {"not an uncompressed point", compressed, bad},
      {"length not in its shortest form", longForm, bad},
      {"a signature instead", std::string("\x30\x06\x02\x01\x01\x02\x01\x01", 8), bad},
  };
  for (const Case& c : cases) EXPECT_EQ(Refusal(parse, c.der), c.message) << c.what;
}

std::string Integer(std::string content) {
  return std::string{'\x02', static_cast<char>(content.size())} + content;
}
std::string Sequence(std::string content) {
  return std::string{'\x30', static_cast<char>(content.size())} + content;
}

TEST(P256Signature, TakesStrictDerAndPadsEachNumberTo32Bytes) {
  const P256Signature signature =
      // r has its high bit set, so a zero goes in front of it.
      ValueOf(ParseP256Signature(Sequence(
          Integer(std::string("\x00\x80", 2) + std::string(31, '\x11')) + Integer("\x05"))));
  EXPECT_EQ(signature.rs[0], 0x80);
  EXPECT_EQ(signature.rs[31], 0x11);
  EXPECT_EQ(signature.rs[62], 0x00);
  EXPECT_EQ(signature.rs[63], 0x05);
}

TEST(P256Signature, RefusesEverythingElse) {
  const auto parse = [](std::string_view der) { return ParseP256Signature(der); };
  const std::string n32(32, '\x21');
  const std::string good = Sequence(Integer(n32) + Integer(n32));
  struct Case {
    const char* what;
    std::string der;
  };
  const Case cases[] = {
      {"empty", ""},
      {"truncated", good.substr(0, good.size() - 1)},
      {"trailing bytes", good + '\0'},
      {"one number", Sequence(Integer(n32))},
      {"three numbers", Sequence(Integer(n32) + Integer(n32) + Integer(n32))},
      {"negative", Sequence(Integer("\x80" + n32.substr(1)) + Integer(n32))},
      {"needless zero in front", Sequence(Integer(std::string(1, '\0') + n32) + Integer(n32))},
      {"over 256 bits", Sequence(Integer("\x01" + n32) + Integer(n32))},
      {"zero length", Sequence(Integer("") + Integer(n32))},
      {"not a sequence", Integer(n32)},
      {"length past the end", std::string("\x30\x7f", 2) + Integer(n32)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Refusal(parse, c.der), u"Die Signatur hat keine gültige ECDSA-Form.") << c.what;
  }
}

TEST(Base64, DecodesCanonicalTextOnly) {
  EXPECT_EQ(DecodeBase64(""), "");
  EXPECT_EQ(DecodeBase64("YQ=="), "a");
  EXPECT_EQ(DecodeBase64("YWI="), "ab");
  EXPECT_EQ(DecodeBase64("YWJj"), "abc");
  EXPECT_EQ(DecodeBase64("+/+/"), "\xfb\xff\xbf");
  for (const char* bad : {"YQ", "YQ=", "Y===", "YR==", "YWJ=", "YW Jj", "YWJj\n", "=YWJ", "YW=j"}) {
    EXPECT_EQ(DecodeBase64(bad), std::nullopt) << bad;
  }
  EXPECT_EQ(EncodeBase64("abcde"), "YWJjZGU=");  // the tests' own encoder agrees
}

}  // namespace
}  // namespace vi
