/*
 * Registers a refresh callback while the tree lives and removes it on destruction, because the
 * callback captures this.
 */
#include "designer/shell/ModifyTreeDlg.h"

#include "designer/shell/DesignState.h"

namespace koval::designer {

ModifyTreeDlg::ModifyTreeDlg(QWidget* parent)
    : DefinitionTreeDlg(1, QStringLiteral("修改表"), parent) {
  AttachModifyTree([this] { OnRefresh(); });
}

ModifyTreeDlg::~ModifyTreeDlg() {
  AttachModifyTree(nullptr);
}

}  // namespace koval::designer
