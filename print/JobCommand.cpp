#include "print/JobCommand.h"

#include "platform/text/Trim.h"
#include "print/JobText.h"

namespace koval::pressroom {
namespace {

// Where the mode starts: the "-" of the first " -", so that folders named with "-" stay whole;
// a text without " -" takes its first "-".
size_t ModeMark(std::string_view text, size_t from) {
  const size_t blankDash = text.find(" -", from == 0 ? 0 : from - 1);
  return blankDash != std::string_view::npos ? blankDash + 1 : text.find('-', from);
}

int NumberAt(std::string_view text, size_t mark) {
  return static_cast<int>(
      LeadingNumber(mark == std::string_view::npos ? text : text.substr(mark + 1)));
}

}  // namespace

JobCommand ParsePrintCommand(std::string_view text) {
  JobCommand command;
  const size_t dash = ModeMark(text, 0);
  command.mode = NumberAt(text, dash);
  const size_t plus = text.find('+', dash == std::string_view::npos ? 0 : dash);
  command.extra = plus == std::string_view::npos ? -1 : NumberAt(text, plus);
  if (dash != std::string_view::npos) command.settingsPath = text::Trim(text.substr(0, dash));
  return command;
}

JobCommand ParseShowCommand(std::string_view text) {
  JobCommand command;
  const size_t exe = text.find("exe");
  const size_t start = exe == std::string_view::npos ? 0 : std::min(text.size(), exe + 4);
  const size_t dash = ModeMark(text, start);
  command.mode = NumberAt(text, dash);
  command.settingsPath = text::Trim(
      text.substr(start, dash == std::string_view::npos ? std::string_view::npos : dash - start));
  return command;
}

}  // namespace koval::pressroom
