#pragma once
#include <string>
#include <string_view>

namespace koval::gatehouse {

// An operator password as it may be stored: a salted hash (libsodium's crypto_pwhash_str),
// never the password itself. Throws std::runtime_error when the hash cannot be made.
std::string HashPassword(std::string_view password);

}  // namespace koval::gatehouse
