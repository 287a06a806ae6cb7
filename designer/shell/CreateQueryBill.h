#pragma once
// The bill-query designer: a bill query (kind 6) names a source bill or order and a module and
// has no table of its own; the client's query window lists the source's bills through it.
#include "designer/shell/SourcedDesigner.h"

namespace koval::designer {

class CreateQueryBill : public SourcedDesigner {
  Q_OBJECT

 public:
  explicit CreateQueryBill(QWidget* parent = nullptr);

 protected:
  Variant Send(const std::string& name, const std::string& module, int32_t sourceDetail) override;
};

}  // namespace koval::designer
