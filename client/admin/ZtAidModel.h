#pragma once
// What the account-set information dialog CZtAidSetDlg computes and does, without widgets: one
// set's unit name, set name and the flags that hide it, open the alarm window after login and
// write the operation log. 修改 unlocks the fields, 放弃 puts the stored values back, 确认修改
// stores the fields; they take effect at the next login.
#include <cstdint>
#include <optional>
#include <string>

#include "client/admin/AccountSetList.h"

namespace koval::client {

// The set's values in the directory.
struct ZtAidValues {
  std::string ztName;    // l_ZtName
  std::string unitName;  // l_Extern
  int32_t isUse = 0;     // l_IsUse
  int32_t warn = 0;      // l_warn
  int32_t property = 0;  // l_Property
};

class ZtAidModel {
 public:
  // The set's values as the directory holds them; nullopt when they cannot be read.
  static std::optional<ZtAidValues> Read(int32_t ztId);

  ZtAidModel(int32_t ztId, ZtAidValues stored);

  int32_t ZtID() const { return ztId_; }
  const ZtAidValues& Stored() const { return stored_; }
  // The stored flags as the dialog's boxes show them.
  AidChecks StoredChecks() const;

  void OnModify() { EditFlag = 1; }
  void OnGiveUp() { EditFlag = 0; }
  // 确认修改 with the fields as edited, after the question; true when the directory took them.
  bool OnOK(const std::string& unitName, const std::string& setName, const AidChecks& checks);
  // Whether the dialog stored anything while it was open.
  bool Changed() const { return changed_; }

  int32_t EditFlag = 0;

 private:
  int32_t ztId_;
  ZtAidValues stored_;
  bool changed_ = false;
};

}  // namespace koval::client
