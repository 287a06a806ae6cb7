#pragma once
// The head definitions of a bill type, in the order the storage service answers them; definition
// k is shown in head slot k, and only slots 0 to 7 exist.
#include <cstdint>
#include <string>
#include <vector>

#include "common/PackedGrid.h"

namespace koval::client {

inline constexpr const char* kEditControl = "编辑框";
inline constexpr const char* kComboControl = "组合框";
inline constexpr int kHeadSlots = 8;

struct BillHeadField {
  int32_t fieldId = 0;
  int enabled = 0;
  std::string name;
  std::string controlKind;  // "编辑框", "组合框"; any other shows no control
  int32_t sourceTable = 0;
  int32_t sourceField = 0;
  std::string dataName;
  int required = 0;
  int typeCode = 1;

  bool IsEdit() const { return controlKind == kEditControl; }
  bool IsCombo() const { return controlKind == kComboControl; }
};

// The definitions of a BillHead answer.
std::vector<BillHeadField> ReadBillHeadFields(const PackedGrid& head);

// The sum of the enabled flags of the definitions from the fifth on: not 0 shows the second
// head row.
int SecondRowFields(const std::vector<BillHeadField>& fields);

}  // namespace koval::client
