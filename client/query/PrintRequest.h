#pragma once
// One print or preview job for the printing engine ("Pressroom.Show", late-bound by name as the
// windows called it): the fourteen texts and numbers of IShow::Print, and the fifteenth of
// IShow::MulHeadPrint.
#include <optional>
#include <string>
#include <vector>

#include "client/query/QueryGrid.h"

namespace koval::client::query {

struct PrintRequest {
  std::string settings;                   // 1: "<…>/<id>.sam -2 -1" and the like
  std::string title;                      // 2
  std::string heads;                      // 3: each head followed by TAB
  std::string rows;                       // 4: TabRowText
  std::string aligns;                     // 5: codes joined by ","
  std::string topNote;                    // 6
  std::string bottomNote;                 // 7
  std::string extern_;                    // 8
  int preview = 0;                        // 9
  int ztId = 0;                           // 10
  std::string doubleHeadNames;            // 11
  std::string doubleHeadColumns;          // 12
  std::string labels;                     // 13: each "\t;"-closed
  std::string values;                     // 14
  std::optional<std::string> secondNote;  // 15: MulHeadPrint only

  // Heads from one grid row and the body from the rows after it to the last, columns firstCol
  // on: every cell followed by TAB, every body row closed by "\t;".
  void TakeGrid(const GridRows& grid, int headRow, int firstCol);
  // The header block: "日期:" start "至:" end, then each condition (label, text; "全部" for an
  // empty text) in the top note, the labels and the values.
  void SetPeriodHeader(const std::string& start, const std::string& end,
                       const std::vector<std::pair<std::string, std::string>>& conditions);
};

// Whether the printing engine ("Pressroom.Show") can be created on this workstation: until it
// can, the windows' print and preview commands are off.
bool PrintEngineAvailable();

// Creates "Pressroom.Show" and runs the job (it returns when the print dialog or preview
// closes). False after telling the operator `creationFailure` when the engine cannot be created,
// or when the call did not complete.
bool SendPrintRequest(const PrintRequest& request, const std::string& creationFailure);

}  // namespace koval::client::query
