/*
 * Runs command lines through the shell and collects their output, and writes bytes in the call
 * tool's hex form. CallAsWorkstation builds a line for RunCommand that sets the workstation's name
 * as an environment variable for that one command.
 */
#include "tests/support/Command.h"

#include <cstdio>
#include <stdexcept>

namespace koval::test {

std::string RunCommand(const std::string& command, int& status) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot run " + command);
  std::string output;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
  status = pclose(pipe);
  return output;
}

std::string CallAsWorkstation(const std::string& mtcall, const std::string& computer,
                              const std::string& call, int& status) {
  return RunCommand("COMPUTERNAME='" + computer + "' " + mtcall + " " + call + " 2>&1", status);
}

std::string HexWord(std::string_view bytes) {
  static const char* digits = "0123456789abcdef";
  std::string word = "hex:";
  // Unsigned, so that a byte above 127 cannot give a negative index. The byte 0x4f gives 4 and 15,
  // written "4f".
  for (unsigned char c : bytes) {
    word += digits[c >> 4];
    word += digits[c & 15];
  }
  return word;
}

}  // namespace koval::test
