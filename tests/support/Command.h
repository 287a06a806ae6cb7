#pragma once
// Running one of the system's programs from a test, as a shell would.
#include <string>
#include <string_view>

namespace koval::test {

// Runs the command line through the shell; answers what it wrote to standard output (add
// " 2>&1" for standard error too) and sets status to its wait status.
std::string RunCommand(const std::string& command, int& status);

// A middle-tier call made by the call tool (its path `mtcall`) as workstation `computer`, a program
// of its own: "<ProgID> <method> <arguments>" as the tool takes them. What it wrote, its errors
// included, and its exit status.
std::string CallAsWorkstation(const std::string& mtcall, const std::string& computer,
                              const std::string& call, int& status);

// The call tool's word for raw bytes (a record): "hex:" and two hex digits a byte.
std::string HexWord(std::string_view bytes);

}  // namespace koval::test
