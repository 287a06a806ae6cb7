#pragma once
// The bill-query designer's window: name, module and source bill, bound to CreateQueryBillModel.
#include "designer/shell/CreateQueryBillModel.h"
#include "designer/shell/SourcedDesigner.h"

namespace koval::designer {

class CreateQueryBill : public SourcedDesigner {
  Q_OBJECT

 public:
  explicit CreateQueryBill(QWidget* parent = nullptr);

  CreateQueryBillModel& Model() {
    return static_cast<CreateQueryBillModel&>(SourcedDesigner::Model());
  }
};

}  // namespace koval::designer
