#pragma once
// The widgets of the two trees of the left bar (ModifyTreeDlg and CMyDlg), bound to
// DefinitionTreeModel: the model's groups and definitions as tree items, a double click handed to
// the model, which opens the definition through the frame. The tree attaches itself as the one
// the designers tell to refill.
#include <QWidget>
#include <memory>

#include "designer/shell/DefinitionTreeModel.h"

class QGroupBox;
class QTreeWidget;

namespace koval::designer {

class DefinitionTreeDlg : public QWidget {
  Q_OBJECT

 public:
  ~DefinitionTreeDlg() override;

  DefinitionTreeModel& Model() { return model_; }
  void FillTree();
  void OnTreeDblClk();
  void OnRefresh() { FillTree(); }

  QTreeWidget* Tree = nullptr;
  QGroupBox* Frame = nullptr;

 protected:
  // `mode` 1 modify, 2 preview; the tree fills itself at once.
  DefinitionTreeDlg(int mode, const QString& frameTitle, QWidget* parent);
  void resizeEvent(QResizeEvent* event) override;

 private:
  DefinitionTreeModel model_;
};

}  // namespace koval::designer
