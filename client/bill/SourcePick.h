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
  // The source table is a contract or order table of the bill set's own chains, whose state the
  // bill set keeps apart from that of an order table defined on a bill type.
  bool billSetChain = false;
  // The partner the bill on screen names in its head (0 when it names none): when the source's
  // head names a partner too, only the sources of that partner are listed.
  int32_t partner = 0;
  bool single = false;  // one source at a time
};

// One chosen line: its cells from grid column 2 on as the picker shows them, its source bill and
// source row.
struct SourceLine {
  std::vector<std::string> cells;
  int32_t sourceBill = 0;
  int32_t sourceRow = 0;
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
  // The stored ids of the chosen lines, one list per lookup slot (at most 30), laid out as the
  // grid's rows: entry r - 1 for grid row r. Under two heading rows entry 0 stands for the second
  // heading row (0) and the lines start at entry 1, as the bill window's own lists do.
  std::vector<std::vector<int32_t>> lookupIds;
};

}  // namespace koval::client
