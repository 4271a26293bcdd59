/*
 * Checks SHA-256 against known digests, with the text given whole and byte by byte.
 */
#include <gtest/gtest.h>

#include "backup/Sha256.h"

namespace backup {
namespace {

TEST(Sha256, GivesTheStandardDigestsWholeOrInPieces) {
  EXPECT_EQ(Sha256::Of(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  // These 56 bytes leave no room for the padding in their 64-byte block, so a second one is
  // hashed.
  const std::string text = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
  const std::string digest = "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1";
  EXPECT_EQ(Sha256::Of(text), digest);
  Sha256 pieces;
  for (char c : text) pieces.Update(&c, 1);
  EXPECT_EQ(pieces.HexDigest(), digest);
}

}  // namespace
}  // namespace backup
