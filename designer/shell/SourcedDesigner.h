#pragma once
// The widgets of the bill-order and bill-query designers, bound to their model: name, module and
// source bill, the buttons 新建 (修改), the confirmation and 放弃, laid out in a form.
#include <QLineEdit>
#include <memory>
#include <utility>
#include <vector>

#include "client/widgets/CMycombobox.h"
#include "client/widgets/CXPButton.h"
#include "designer/shell/DesignWindow.h"
#include "designer/shell/SourcedDesignerModel.h"

namespace koval::designer {

class SourcedDesigner : public DesignWindow {
  Q_OBJECT

 public:
  SourcedDesignerModel& Model() { return *model_; }
  void LoadDefinition() override;
  // The window shows its model again.
  virtual void Show();

  QLineEdit* NameEdit = nullptr;               // 1003
  client::CMycombobox* ModuleCombo = nullptr;  // 1007
  client::CMycombobox* BillCombo = nullptr;    // 1008
  client::CXPButton* NewButton = nullptr;      // 1017
  client::CXPButton* ConfirmButton = nullptr;  // 1023
  client::CXPButton* AbandonButton = nullptr;  // 1004

 protected:
  SourcedDesigner(QWidget* parent, std::unique_ptr<SourcedDesignerModel> model);

  // The fields in a form under the buttons, the tips by the mode the designer was made in.
  void LayOut(const std::vector<std::pair<QString, QWidget*>>& fields);
  // The inputs an edit enables besides name, module and source.
  void AddInputs(std::vector<QWidget*> inputs);
  template <class Operation>
  void Act(Operation&& operation) {
    operation();
    Show();
  }
  bool showing_ = false;

 private:
  std::unique_ptr<SourcedDesignerModel> model_;
  std::vector<QWidget*> inputs_;
};

// A combo shows the entries and the chosen one, without its change signals.
void ShowComboItems(QComboBox& combo, const ListItems& items, int selected);

}  // namespace koval::designer
