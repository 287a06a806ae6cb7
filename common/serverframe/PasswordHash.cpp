#include "common/serverframe/PasswordHash.h"

#include <sodium.h>

#include <stdexcept>

namespace koval::server {
namespace {

// The programs hash at libsodium's interactive cost (64 MB and two passes a hash). The sanitized
// build, which only the tests run, hashes at the library's least cost: there each hash and each
// login's check of one took more than half of a window test's time. A stored hash names the cost
// it was made at, so either build checks what the other stored.
#ifdef KOVAL_TESTS_HASH_AT_LEAST_COST
constexpr unsigned long long kOpsLimit = crypto_pwhash_OPSLIMIT_MIN;
constexpr std::size_t kMemLimit = crypto_pwhash_MEMLIMIT_MIN;
#else
constexpr unsigned long long kOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr std::size_t kMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;
#endif

}  // namespace

std::string HashPassword(std::string_view password) {
  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(hash, password.data(), password.size(), kOpsLimit, kMemLimit) != 0)
    throw std::runtime_error("out of memory hashing a password");
  return hash;
}

bool VerifyPassword(std::string_view storedHash, std::string_view password) {
  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
  // The library wants a zero-terminated hash of bounded length.
  if (storedHash.empty() || storedHash.size() >= crypto_pwhash_STRBYTES) return false;
  std::string hash(storedHash);
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace koval::server
