#pragma once
#include <string>

namespace koval::sys {

// COMPUTERNAME when set (tests simulate several workstations with it), else the host name in
// upper case, as Windows reports it.
std::string ComputerName();

}  // namespace koval::sys
