/*
 * Joins the arguments again and keeps what follows the first star.
 */
#include "tools/wait/WaitingText.h"

namespace koval::wait {

std::string WaitingText(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& argument : arguments) {
    if (!line.empty()) line += ' ';
    line += argument;
  }
  const size_t star = line.find('*');
  // "*a*b" gives "a*b"; a star at the end gives an empty text.
  return star == std::string::npos ? std::string() : line.substr(star + 1);
}

}  // namespace koval::wait
