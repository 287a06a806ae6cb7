/*
 * Gives the preview tree a callback to OnRefresh while this window exists, and withdraws it on
 * destruction.
 */
#include "designer/shell/CMyDlg.h"

#include "designer/shell/DesignState.h"

namespace koval::designer {

CMyDlg::CMyDlg(QWidget* parent) : DefinitionTreeDlg(2, QStringLiteral("预览表"), parent) {
  AttachPreviewTree([this] { OnRefresh(); });
}

CMyDlg::~CMyDlg() {
  AttachPreviewTree(nullptr);
}

}  // namespace koval::designer
