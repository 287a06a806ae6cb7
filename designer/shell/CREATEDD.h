#pragma once
// The bill-order designer's window: name, module, source bill, the main matched and main computed
// columns and the check box "是否校验（如果超过订单将不能保存）", bound to CreateDDModel.
#include <QCheckBox>

#include "designer/shell/CreateDDModel.h"
#include "designer/shell/SourcedDesigner.h"

namespace koval::designer {

class CREATEDD : public SourcedDesigner {
  Q_OBJECT

 public:
  explicit CREATEDD(QWidget* parent = nullptr);

  CreateDDModel& Model() { return static_cast<CreateDDModel&>(SourcedDesigner::Model()); }
  void Show() override;

  client::CMycombobox* MatchedCombo = nullptr;   // 1009 主要对应列
  client::CMycombobox* ComputedCombo = nullptr;  // 1010 主要计算列
  QCheckBox* CheckBox = nullptr;                 // 1030
};

}  // namespace koval::designer
