/*
 * Takes the workstation name from the environment, or else from the host name without its domain.
 */
#include "platform/system/ComputerName.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>

namespace koval::sys {

std::string ComputerName() {
  if (const char* name = std::getenv("COMPUTERNAME"); name && *name) return name;
  // One byte stays zero, so a name that fills the rest is still terminated.
  char buffer[256] = {};
  if (gethostname(buffer, sizeof buffer - 1) != 0) return "LOCALHOST";
  std::string name(buffer);
  if (auto dot = name.find('.'); dot != std::string::npos) name.resize(dot);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace koval::sys
