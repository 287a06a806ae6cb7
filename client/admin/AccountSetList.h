#pragma once
// What the account-set windows compute: the list rows of the directory's answer, the flags of
// the information dialog as its check boxes show them and as they are stored, and the log texts
// of a deleted or modified set.
#include <cstdint>
#include <string>
#include <vector>

#include "common/PackedGrid.h"

namespace koval::client {

// One list row: the set's id (the row data) and the texts of columns 1 to 5.
struct AccountSetRow {
  int32_t ztId = 0;
  std::string number, unitName, name, server, startDate;
};

// The rows of IEnter::NewAccount or NewAccountIsUse (l_ZtNumber, l_ZtName, l_Service, two texts,
// l_ZtID, l_StartDate, l_PaybillDate, l_DatabaseName, l_Bwb, l_Property, l_Extern).
std::vector<AccountSetRow> AccountSetRowsOf(const PackedGrid& answer);

// "执行删除 %s 号 账套 [%s] 操作" and "执行修改 %s 号 账套 [%s] 操作", naming the set.
std::string AccountSetLogText(const std::string& verb, const std::string& number,
                              const std::string& setName);

// The three flags of a directory row as the information dialog's boxes show them: hidden when
// l_IsUse is not 0, the alarm box ticked when l_warn is 0 (the alarm window opens), the log box
// ticked when l_Property is not 0.
struct AidChecks {
  bool hidden = false;
  bool alarm = false;
  bool log = false;
};
AidChecks AidChecksOf(int32_t isUse, int32_t warn, int32_t property);

// What IEnter::AlterAidInformation is sent for the boxes: IsUse, and the texts M1 (l_warn) and
// M2 (l_Property).
struct AidValues {
  int32_t isUse = 0;
  std::string warn;
  std::string property;
};
AidValues AidValuesOf(const AidChecks& checks);

}  // namespace koval::client
