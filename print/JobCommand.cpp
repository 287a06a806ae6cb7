#include "print/JobCommand.h"

#include "platform/text/Trim.h"
#include "print/JobText.h"

namespace koval::pressroom {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A word "-N", "-N+M" (digits may be missing) is a mode, whatever else is not.
bool IsModeWord(std::string_view word) {
  if (word.empty() || word[0] != '-') return false;
  size_t i = 1;
  while (i < word.size() && text::IsAsciiDigit(word[i])) ++i;
  if (i < word.size() && word[i] == '+') ++i;
  while (i < word.size() && text::IsAsciiDigit(word[i])) ++i;
  return i == word.size();
}

// Where the trailing mode starts: the first of the blank-separated mode words that end the text
// (the windows send "<path> -2 -1"). Without such a word, a mode written onto the end of the last
// word ("<path>-3"). npos when the text ends in no mode.
size_t TrailingModeMark(std::string_view text) {
  size_t mark = std::string_view::npos;
  std::string_view rest = text::TrimRight(text);
  for (;;) {
    size_t start = rest.size();
    while (start > 0 && !IsBlank(rest[start - 1])) --start;
    if (start == 0 || !IsModeWord(rest.substr(start))) break;
    mark = start;
    rest = text::TrimRight(rest.substr(0, start));
  }
  if (mark != std::string_view::npos) return mark;
  const size_t dash = rest.rfind('-');
  if (dash == std::string_view::npos || dash == 0 || !IsModeWord(rest.substr(dash)) ||
      rest.find_first_of("0123456789", dash) == std::string_view::npos)
    return std::string_view::npos;
  return dash;
}

int NumberAfter(std::string_view text, size_t mark) {
  return static_cast<int>(LeadingNumber(text.substr(mark + 1)));
}

// The mode and the extra of the mode word at `mark`.
void ReadMode(std::string_view text, size_t mark, JobCommand& command) {
  size_t end = mark + 1;
  while (end < text.size() && !IsBlank(text[end])) ++end;
  const std::string_view word = text.substr(mark, end - mark);
  command.mode = NumberAfter(word, 0);
  const size_t plus = word.find('+');
  command.extra = plus == std::string_view::npos ? -1 : NumberAfter(word, plus);
}

}  // namespace

JobCommand ParsePrintCommand(std::string_view text) {
  JobCommand command;
  const size_t mark = TrailingModeMark(text);
  // A text that ends in no mode names no path.
  if (mark == std::string_view::npos) return command;
  ReadMode(text, mark, command);
  command.settingsPath = text::Trim(text.substr(0, mark));
  return command;
}

JobCommand ParseShowCommand(std::string_view text) {
  JobCommand command;
  const size_t exe = text.find("exe");
  const size_t start = exe == std::string_view::npos ? 0 : std::min(text.size(), exe + 4);
  const std::string_view rest = text.substr(start);
  const size_t mark = TrailingModeMark(rest);
  if (mark != std::string_view::npos) ReadMode(rest, mark, command);
  command.extra = -1;
  command.settingsPath = text::Trim(rest.substr(0, mark));
  return command;
}

}  // namespace koval::pressroom
