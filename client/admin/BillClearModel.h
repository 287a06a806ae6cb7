#pragma once
// What the condition dialog of clearing bills CDelBillFilterDlg computes and does, without
// widgets: every bill at once or by conditions; the bill types; which controls are usable and
// ticked as the operator switches mode, type and ranges; a type's bill-number range up to the
// login date; and the request handed to the clearing run.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/admin/BillClearConditions.h"
#include "client/shell/ClientSession.h"

namespace koval::client {

struct BillTypeItem {
  int32_t headId = 0;  // the bill's head table; 0 for "全部类型"
  std::string name;
};

class BillClearModel {
 public:
  explicit BillClearModel(ClientSession& session) : session_(session) {}

  // Start-up: mode 0, "全部类型" and the bill and order types, empty number ranges.
  void OnInitDialog();
  void FillBillTypes();
  const std::vector<BillTypeItem>& BillTypes() const { return types_; }
  int SelectedType() const { return selectedType_; }

  // 删除全部单据 (0) or 条件删除单据 (1).
  void SetMode(int mode);
  int Mode() const { return mode_; }
  // Another bill type: its numbers up to the login date fill the range.
  void SelectType(int index);
  void DateBoxClicked(bool checked);
  void NumberBoxClicked(bool checked);
  // The numbers as typed (only once the dialog is set up).
  void NumbersEdited(int32_t from, int32_t to);

  const BillClearControls& Controls() const { return controls_; }
  const BillNumberRange& Numbers() const { return numbers_; }

  // 确定 with the two dates: the request, or nullopt after "请选择条件!".
  std::optional<BillClearRequest> OnOK(const Day& from, const Day& to) const;

  int32_t Initialised = 0;
  int32_t BillTypeId = 0;

 private:
  ClientSession& session_;
  bool AllTypes() const { return selectedType_ <= 0; }
  void UpdateNumberRange();

  std::vector<BillTypeItem> types_;
  int selectedType_ = 0;
  int mode_ = 0;
  BillClearControls controls_;
  BillNumberRange numbers_;
};

}  // namespace koval::client
