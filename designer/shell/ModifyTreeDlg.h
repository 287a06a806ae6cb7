#pragma once
// The modify tree, page 修改表 of the left bar: a double click on a definition opens its
// designer loaded with it (DesignMode 1).
#include "designer/shell/DefinitionTreeDlg.h"

namespace koval::designer {

class ModifyTreeDlg : public DefinitionTreeDlg {
  Q_OBJECT

 public:
  explicit ModifyTreeDlg(QWidget* parent = nullptr);
  ~ModifyTreeDlg() override;
};

}  // namespace koval::designer
