#pragma once
// The log lines that meet a search's conditions, read a page at a time in the list's order
// (newest first), each page starting after the last line of the one before: the log window's
// list as it is scrolled, and an export or a print reading the lines one page at a time, never
// the whole log at once. Their count comes from the same conditions.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/PackedGrid.h"
#include "server/admin/rightsdesk/LogQueryRecord.h"

namespace koval::client {

// One log line: its id and the texts of the operator, the action, the time and the workstation.
struct LogLine {
  int32_t id = 0;
  std::string operatorName;
  std::string operate;
  std::string date;
  std::string computerName;
};

// The rows of ILoc::SearchPage's (or SearchInfo's) answer (l_ID, operator name, l_Operate, l_Date,
// l_ComputerName, operator id); the super user (operator 0) shows as "超级用户".
std::vector<LogLine> LogLinesOf(const PackedGrid& answer);

class LogPages {
 public:
  explicit LogPages(const LogQueryRecord& conditions) : conditions_(conditions) {}

  // The next page of at most `lines` lines, empty once every line has come; nothing when a call
  // failed (the service has told why), after which the pages end.
  std::optional<std::vector<LogLine>> Next(int32_t lines);
  // Every line has come, or a call failed.
  bool AtEnd() const { return atEnd_; }
  // How many lines meet the conditions now; nothing when the call failed (told).
  std::optional<int32_t> Count() const;

 private:
  LogQueryRecord conditions_;
  std::string after_;  // the place of the last line read
  bool atEnd_ = false;
};

}  // namespace koval::client
