#include "common/serverframe/PasswordHash.h"

#include <gtest/gtest.h>
#include <sodium.h>

namespace koval::server {
namespace {

TEST(PasswordHash, AHashVerifiesItsPasswordOnlyAndIsSaltedEachTime) {
  std::string hash = HashPassword("密码123");
  EXPECT_EQ(hash.find("密码123"), std::string::npos);
  EXPECT_TRUE(VerifyPassword(hash, "密码123"));
  EXPECT_FALSE(VerifyPassword(hash, "密码124"));
  EXPECT_FALSE(VerifyPassword(hash, ""));
  EXPECT_NE(HashPassword("密码123"), hash);
}

TEST(PasswordHash, WhatIsNoHashMatchesNothing) {
  for (const char* stored : {"", "plain", "$argon2id$broken"})
    EXPECT_FALSE(VerifyPassword(stored, "plain")) << stored;
}

// The programs store hashes at the interactive cost while the tests' build hashes at the least;
// each build must check what the other stored.
TEST(PasswordHash, AHashMadeAtEitherCostIsChecked) {
  ASSERT_GE(sodium_init(), 0);
  const struct {
    unsigned long long ops;
    std::size_t memory;
  } costs[] = {{crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE},
               {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN}};
  for (const auto& cost : costs) {
    char hash[crypto_pwhash_STRBYTES];
    ASSERT_EQ(crypto_pwhash_str(hash, "账套", 6, cost.ops, cost.memory), 0);
    EXPECT_TRUE(VerifyPassword(hash, "账套")) << hash;
    EXPECT_FALSE(VerifyPassword(hash, "账")) << hash;
  }
}

}  // namespace
}  // namespace koval::server
