#pragma once
// The workstations logged in to an account set, by the session rows of the system database.
#include <cstdint>
#include <string>
#include <vector>

namespace koval::client {

// Their computer names, in the order of their logins; empty when none is, or when the session
// rows cannot be read.
std::vector<std::string> WorkstationsInSet(int32_t ztId);

// The names joined by ",", as a message names them.
std::string JoinedNames(const std::vector<std::string>& names);

}  // namespace koval::client
