#include "designer/shell/ModifyTreeDlg.h"

#include "designer/shell/DesignState.h"

namespace koval::designer {

ModifyTreeDlg::ModifyTreeDlg(QWidget* parent)
    : DefinitionTreeDlg(1, WM_REFRESH_MODIFYTREE, QStringLiteral("修改表"), parent) {
  ModifyTreeWnd = this;
}

}  // namespace koval::designer
