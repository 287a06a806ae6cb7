#include "common/serverframe/PasswordHash.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace koval::server
