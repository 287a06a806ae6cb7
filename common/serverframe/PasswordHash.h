#pragma once
#include <string>
#include <string_view>

namespace koval::server {

// An operator password as it may be stored: a salted hash (libsodium's crypto_pwhash_str),
// never the password itself. Throws std::runtime_error when the hash cannot be made.
std::string HashPassword(std::string_view password);

// Whether the password is the one the stored hash was made from. A stored text that is no hash
// (an empty one among them) matches nothing.
bool VerifyPassword(std::string_view storedHash, std::string_view password);

}  // namespace koval::server
