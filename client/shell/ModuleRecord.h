#pragma once
// One module the module menus offer: a definition of the account set that the operator may
// enter, and the command id that opens it.
#include <cstdint>
#include <string>

namespace koval::client {

struct ModuleRecord {
  int32_t CommandId = 0;
  int32_t TableId = 0;
  int32_t Kind = 0;  // the module kind: which window opens it
  int32_t SourceTableId = 0;
  int32_t ShowBom = 0;
  int32_t Warn = 0;
  std::string Name;
  int32_t DoubleGridHead = 0;
  std::string DoublePrint;
  std::string DoublePrintData;
  int32_t SelectDetail = 0;
  int32_t ShowChart = 0;
};

}  // namespace koval::client
