#pragma once
// What the bill window hands to the source pickers (a bill picker and a bill-and-line picker)
// and what it reads back after 引入单据: the chosen source bills, whole or line by line, with
// their dates.
#include <cstdint>
#include <string>
#include <vector>

namespace koval::client {

struct SourcePickRequest {
  int32_t currentBill = 0;      // the number the window shows
  std::string savedSourceList;  // "12,15," of the bill as last saved or loaded
  int32_t sourceTable = 0;      // the table whose bills are listed
  int32_t tableId = 0;          // the bill type on screen
  int32_t sourceBill = 0;       // the bill the one on screen was filled from
  bool provisional = false;     // 暂估入库单 instead of orders
};

// One chosen line: its cells from grid column 2 on, its source bill and source row, and the
// stored id of each lookup slot.
struct SourceLine {
  std::vector<std::string> cells;
  int32_t sourceBill = 0;
  int32_t sourceRow = 0;
  std::vector<int32_t> slotIds;
};

struct SourcePickResult {
  bool byLines = false;
  bool several = false;  // more than one source bill
  int32_t bill = 0;      // the (last) chosen bill
  std::string billDate;
  std::string latestDate;      // the latest date among the chosen bills
  std::vector<int32_t> bills;  // whole bills, in list order
  std::vector<SourceLine> lines;
  std::vector<int32_t> lineBills;  // distinct source bills of the lines, in line order
};

}  // namespace koval::client
