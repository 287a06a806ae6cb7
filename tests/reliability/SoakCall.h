#pragma once
// What a soak workstation reports of each call, one line to the process that runs the soak:
//   <kind> <milliseconds> <answer> <first> <second> <read> <after> <digest> <what the operator
//   read>
// first and second are what the check at the end needs of the call: a save's number and its
// tag, a shared bill's number and the content or state the change left, a row's id and tag, a
// tree row's id and number. read is the version of the shared bill or row the change was made
// on, after the version it was answered (-1 where there is none); digest is, for an audit, the
// bill's rows as the workstation read them with that version ("-" where there is none).
#include <optional>
#include <sstream>
#include <string>

#include "tests/reliability/Soak.h"

namespace koval::soak {

// Stale: refused because another workstation changed, deleted or audited the bill or row since
// the workstation read it. Outdated: a save refused because the bill's layout changed between
// the workstation reading it and the save (a modification applied meanwhile), as a window opened
// before it is refused.
enum class Answer { Done, Stale, InUse, Outdated, Fault };

struct Call {
  Kind kind = Kind::Save;
  double ms = 0;
  Answer answer = Answer::Done;
  int first = 0;
  int second = 0;
  int read = -1;
  int after = -1;
  std::string digest = "-";
  std::string told;            // what the operator read, on one line
  bool layoutChanged = false;  // the save's layout was no longer the bill's when it was refused
};

inline const char* NameOf(Answer answer) {
  switch (answer) {
    case Answer::Done:
      return "done";
    case Answer::Stale:
      return "stale";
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
       << call.first << ' ' << call.second << ' ' << call.read << ' ' << call.after << ' '
       << (call.digest.empty() ? "-" : call.digest) << ' ' << call.told;
  return line.str();
}

inline std::optional<Call> ParseCall(const std::string& text) {
  std::istringstream line(text);
  Call call;
  int kind = -1;
  std::string answer;
  if (!(line >> kind >> call.ms >> answer >> call.first >> call.second >> call.read >> call.after >>
        call.digest))
    return std::nullopt;
  if (kind < 0 || kind > static_cast<int>(Kind::Backup)) return std::nullopt;
  call.kind = static_cast<Kind>(kind);
  bool known = false;
  for (Answer a : {Answer::Done, Answer::Stale, Answer::InUse, Answer::Outdated, Answer::Fault})
    if (answer == NameOf(a)) {
      call.answer = a;
      known = true;
    }
  if (!known) return std::nullopt;
  line.get();  // the space before the text
  std::getline(line, call.told);
  return call;
}

}  // namespace koval::soak
