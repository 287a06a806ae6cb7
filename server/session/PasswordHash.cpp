/*
 * Turns a password into a self-describing salted hash string through libsodium, throwing when the
 * library or the memory fails.
 */
#include "server/session/PasswordHash.h"

#include <sodium.h>

#include <stdexcept>

namespace koval::gatehouse {

std::string HashPassword(std::string_view password) {
  // A repeated call returns 1, so only a negative result is a failure.
  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    throw std::runtime_error("out of memory hashing a password");
  return hash;
}

}  // namespace koval::gatehouse
