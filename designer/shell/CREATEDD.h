#pragma once
// The bill-order designer: an order (kind 11, its rows kind 12) is made from a source bill or
// order; its main matched column (the item) and main computed column (the quantity) say how
// bills drawn from it are matched and counted, and its check flag whether a bill may exceed
// it. A source has at most one order.
#include "designer/shell/SourcedDesigner.h"

namespace koval::designer {

class CREATEDD : public SourcedDesigner {
  Q_OBJECT

 public:
  explicit CREATEDD(QWidget* parent = nullptr);

  // The fields of the chosen source in both column lists, the kept choices selected again.
  void FillColumnCombos();
  void OnBillChange();
  void OnMatchedColumnChange();
  void OnComputedColumnChange();

  int32_t MatchedColumnId = 0;
  int32_t ComputedColumnId = 0;
  int32_t CheckFlag = 0;
  client::CMycombobox* MatchedCombo = nullptr;   // 1009 主要对应列
  client::CMycombobox* ComputedCombo = nullptr;  // 1010 主要计算列
  QCheckBox* CheckBox = nullptr;                 // 1030

 protected:
  std::vector<QWidget*> Inputs() const override;
  void ListsFilled() override { FillColumnCombos(); }
  // The loaded order's source shows its columns, and its check flag is read back.
  void SourceLoaded() override;
  void Emptied(bool abandoned) override;
  bool SourceAccepted(int32_t sourceDetail, const std::vector<int32_t>& oldIds) override;
  Variant Send(const std::string& name, const std::string& module, int32_t sourceDetail) override;
};

}  // namespace koval::designer
