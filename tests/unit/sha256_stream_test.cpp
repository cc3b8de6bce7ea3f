// The system's SHA-256 as the installer feeds it: in pieces of any size, across the blocks that
// the Windows stream hands to its hashing thread, and abandoned half-way.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "core/trust/crypto.h"
#include "platform/system_crypto.h"
#include "unit/support/results.h"

namespace vi {
namespace {

std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((((i * 31 + 7) >> 3) ^ i));
  return bytes;
}

TEST(Sha256Stream, GivesTheDigestOfEveryByteWhateverThePieces) {
  struct Case {
    std::size_t size;
    std::size_t piece;
    const char* digest;
  };
  const Case cases[] = {
      {0, 1, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {1000, 1000, "54aad39f194c0e3f075e9dfc31b9055f85720340b592f66335acc5043ee185ee"},
      {262144, 262144, "6160247b0c3fc7080c4e93c4d622c36dd589b25d982329858eba3c56da4cb8af"},
      {262145, 262144, "d4a4805821be04aeb6f14a16983b00e3b7c4d7e164f82a5d691f4c468f1d9b3f"},
      {262145, 1, "d4a4805821be04aeb6f14a16983b00e3b7c4d7e164f82a5d691f4c468f1d9b3f"},
      {1048579, 100000, "7c0a91f323af749a8ac05ed66cca35a9ecdf97a283b397a231ae64e1abe7cda6"},
      {716800, 716800, "73a9229d63080ce59d3ff875f2a7160d3d37f3de1bd2a4e03df1b47c293188c7"},
  };
  const auto crypto = ValueOf(CreateSystemCrypto());
  for (const Case& c : cases) {
    const std::string bytes = Pattern(c.size);
    const auto stream = ValueOf(crypto->StartSha256());
    for (std::size_t done = 0; done < bytes.size(); done += c.piece) {
      std::string piece = bytes.substr(done, c.piece);
      stream->Add(piece.data(), piece.size());
      std::fill(piece.begin(), piece.end(), 'x');  // the caller's buffer is used again at once
    }
    EXPECT_EQ(HexOf(stream->Finish()), c.digest) << c.size << " bytes in pieces of " << c.piece;
  }
}

TEST(Sha256Stream, CanBeAbandonedHalfWay) {
  const auto crypto = ValueOf(CreateSystemCrypto());
  const std::string bytes = Pattern(1048579);
  for (std::size_t size : {std::size_t{1000}, std::size_t{262144}, bytes.size()}) {
    auto stream = ValueOf(crypto->StartSha256());
    stream->Add(bytes.data(), size);
    stream.reset();  // a transfer that broke off: no digest is asked for
  }
  const auto stream = ValueOf(crypto->StartSha256());
  stream->Add(bytes.data(), bytes.size());
  EXPECT_EQ(HexOf(stream->Finish()),
            "7c0a91f323af749a8ac05ed66cca35a9ecdf97a283b397a231ae64e1abe7cda6");
}

}  // namespace
}  // namespace vi
