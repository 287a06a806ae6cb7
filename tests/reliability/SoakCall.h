#pragma once
// What a soak workstation reports of each call, one line to the process that runs the soak:
//   <kind> <milliseconds> <done|inuse|outdated|fault> <first> <second> <what the operator read>
// first and second are what the check at the end needs of the call: a save's number and its
// tag, an audit's bill and the state it set, a code-table cell's row and tag, a tree row's id
// and number.
#include <optional>
#include <sstream>
#include <string>

#include "tests/reliability/Soak.h"

namespace koval::soak {

// Outdated: a save refused because the bill's layout changed between the workstation reading it
// and the save (a modification applied meanwhile), as a window opened before it is refused.
enum class Answer { Done, InUse, Outdated, Fault };

struct Call {
  Kind kind = Kind::Save;
  double ms = 0;
  Answer answer = Answer::Done;
  int first = 0;
  int second = 0;
  std::string told;            // what the operator read, on one line
  bool layoutChanged = false;  // the save's layout was no longer the bill's when it was refused
};

inline const char* NameOf(Answer answer) {
  switch (answer) {
    case Answer::Done:
      return "done";
    case Answer::InUse:
      return "inuse";
    case Answer::Outdated:
      return "outdated";
    case Answer::Fault:
      break;
  }
  return "fault";
}

inline std::string Line(const Call& call) {
  std::ostringstream line;
  line << static_cast<int>(call.kind) << ' ' << call.ms << ' ' << NameOf(call.answer) << ' '
       << call.first << ' ' << call.second << ' ' << call.told;
  return line.str();
}

inline std::optional<Call> ParseCall(const std::string& text) {
  std::istringstream line(text);
  Call call;
  int kind = -1;
  std::string answer;
  if (!(line >> kind >> call.ms >> answer >> call.first >> call.second)) return std::nullopt;
  if (kind < 0 || kind > static_cast<int>(Kind::Backup)) return std::nullopt;
  call.kind = static_cast<Kind>(kind);
  if (answer == "done")
    call.answer = Answer::Done;
  else if (answer == "inuse")
    call.answer = Answer::InUse;
  else if (answer == "outdated")
    call.answer = Answer::Outdated;
  else if (answer == "fault")
    call.answer = Answer::Fault;
  else
    return std::nullopt;
  line.get();  // the space before the text
  std::getline(line, call.told);
  return call;
}

}  // namespace koval::soak
