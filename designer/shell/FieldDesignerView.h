#pragma once
// The widgets of the basic-table, tree-table and bill designers, bound to their model: the
// buttons, the name and module inputs, the field grids and the grids' one in-place editor, which
// shows the edit or list the model opens over a cell. Every control hands what the implementer did
// to the model (the open cell commits first) and the window then shows the model again.
#include <QLineEdit>
#include <QString>
#include <memory>
#include <vector>

#include "client/widgets/CMycombobox.h"
#include "client/widgets/CXPButton.h"
#include "client/widgets/InPlaceEditor.h"
#include "designer/shell/DesignGridView.h"
#include "designer/shell/DesignWindow.h"
#include "designer/shell/FieldDesignerModel.h"

class QGroupBox;
class QLabel;

namespace koval::designer {

class FieldDesignerView : public DesignWindow {
  Q_OBJECT

 public:
  ~FieldDesignerView() override;

  FieldDesignerModel& Model() { return *model_; }
  // The child view's loading in modify mode.
  void LoadDefinition() override;
  // The window shows its model again.
  void Show();

  client::CXPButton* NewButton = nullptr;
  client::CXPButton* AbandonButton = nullptr;
  client::CXPButton* ConfirmButton = nullptr;
  client::CXPButton* ConfirmNewButton = nullptr;
  QLineEdit* NameEdit = nullptr;
  client::CMycombobox* ModuleCombo = nullptr;

  // The grid control of the model's grid `index` (1 or 2), and the in-place editor over it.
  FlexGrid* GridControl(int index) const;
  client::InPlaceEditor* CellEditor(int index) const;

 protected:
  FieldDesignerView(QWidget* parent, std::unique_ptr<FieldDesignerModel> model);

  // A grid control for the model's grid `index`, laid out from it and wired to it, named for a
  // reader by the caption of the frame it stands in.
  FlexGrid* AddGrid(int index, const QGroupBox& frame);
  // The buttons an edit enables besides the shared ones (the row buttons).
  void AddInputs(std::vector<QWidget*> inputs);
  // The buttons in one row at the top, 确认新建 after them; name and module below them.
  void LayOutHeader(const std::vector<QWidget*>& buttons);
  // The buttons' tips: 新建's description and 创建's title and description in create mode, and
  // 确认新建's description when the designer has one.
  void SetButtonTips(const QString& newTip, const QString& createTitle, const QString& createTip,
                     const QString& confirmNewTip);
  // The model's operation with the open cell committed first; then the window shows it again.
  template <class Operation>
  void Act(Operation&& operation) {
    CommitOpenEditor();
    operation();
    Show();
  }
  // The open cell's text or choice into the model, once.
  void CommitOpenEditor();

  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowEditor();
  void ShowModules();
  // The in-place editor's part: the open cell committed, the model's steps, and Tab's walk.
  client::InPlaceEditor::Owner EditorOwner();
  bool TabTo(bool forward);

  std::unique_ptr<FieldDesignerModel> model_;
  std::vector<FlexGrid*> grids_;
  // After the model: they go first, and no commit reaches a model that is gone.
  std::vector<std::unique_ptr<client::InPlaceEditor>> editors_;
  std::vector<QWidget*> inputs_;
  QLabel* nameLabel_ = nullptr;
  QLabel* moduleLabel_ = nullptr;
  bool showing_ = false;
};

}  // namespace koval::designer
