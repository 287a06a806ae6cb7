#pragma once
// Running one of the system's programs from a test, as a shell would.
#include <string>

namespace koval::test {

// Runs the command line through the shell; answers what it wrote to standard output (add
// " 2>&1" for standard error too) and sets status to its wait status.
std::string RunCommand(const std::string& command, int& status);

}  // namespace koval::test
