#include "designer/shell/CMyDlg.h"

#include "designer/shell/DesignState.h"

namespace koval::designer {

CMyDlg::CMyDlg(QWidget* parent)
    : DefinitionTreeDlg(2, WM_REFRESH_PREVIEWTREE, QStringLiteral("预览表"), parent) {
  PreviewTreeWnd = this;
}

}  // namespace koval::designer
