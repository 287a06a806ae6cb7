#pragma once
// The preview tree, page 预览视图 of the left bar: a double click on a definition shows its
// preview form (DesignMode 2).
#include "designer/shell/DefinitionTreeDlg.h"

namespace koval::designer {

class CMyDlg : public DefinitionTreeDlg {
  Q_OBJECT

 public:
  explicit CMyDlg(QWidget* parent = nullptr);
  ~CMyDlg() override;
};

}  // namespace koval::designer
