#pragma once
// What the bill-query designer does, without widgets: a bill query (kind 6) names a source bill
// or order and a module and has no table of its own; the client's query window lists the
// source's bills through it.
#include "designer/shell/SourcedDesignerModel.h"

namespace koval::designer {

class CreateQueryBillModel : public SourcedDesignerModel {
 public:
  CreateQueryBillModel();

 protected:
  bool Send(int32_t sourceDetail) override;
  std::optional<Variant> SendModification(int32_t sourceDetail,
                                          const AgreedAnswer& agreed) override;
};

}  // namespace koval::designer
