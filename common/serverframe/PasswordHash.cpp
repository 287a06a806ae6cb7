#include "common/serverframe/PasswordHash.h"

#include <sodium.h>

#include <stdexcept>

namespace koval::server {

std::string HashPassword(std::string_view password) {
  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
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
