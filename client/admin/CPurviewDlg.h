#pragma once
// The rights window (权限设置): the administrator picks an operator, sees every right of the
// account set as a tree of tick boxes, switches editing on, ticks or clears items and stores the
// operator's rights text. It also makes the modules' fine rights (权限细分) and opens the
// operators, alarm and console dialogs. What is stored takes effect at the next login.
#include <cstdint>
#include <string>

#include "client/admin/RightsTree.h"
#include "client/admin/SystemPanel.h"

class QLabel;
class QTreeWidgetItem;

namespace koval {
class IShowTitle;
}

namespace koval::client {

class CMycombobox;
class CXPButton;
class TickTree;

class CPurviewDlg : public SystemPanel {
  Q_OBJECT

 public:
  explicit CPurviewDlg(QWidget* parent = nullptr);

  bool HandleCommand(int commandId) override;
  int ContextPopup() const override { return 0; }

  void OnInitDialog();
  void FillOperators();
  void LoadOperatorRights();
  void FillRightsTree();
  void ShowRights();
  void OnTreeLButtonUp(const QPoint& point);
  void OnTreeRButtonDown(const QPoint& point);
  void OnSaveRights();
  void OnModifyRights();
  void OnOperators();
  void OnMainConsole();
  void OnAlarmSettings();
  void OnRefresh();
  void OnSubdivideRights();

  // The tree item of a model item, and back.
  QTreeWidgetItem* TreeItem(int index) const;
  int ModelIndex(QTreeWidgetItem* item) const;
  const RightsTree& Rights() const { return rights_; }

  int32_t OperatorRight = 0;
  int32_t ModifyRight = 0;
  int32_t ConsoleRight = 0;
  int32_t AlarmRight = 0;
  int32_t SubdivideRight = 0;
  std::string OperatorRights;
  int32_t Editing = 0;

  CMycombobox* OperatorBox;    // 1000
  TickTree* RightsTreeView;    // 1049
  CXPButton* OperatorsButton;  // 1048 "操作员设置(&E)"
  CXPButton* ModifyButton;     // 1047 "修改权限(&A)"
  CXPButton* SaveButton;       // 1046 "确    认(&O)"
  CXPButton* ConsoleButton;    // 1050 "主控台设置(&M)"
  CXPButton* AlarmButton;      // 1051 "报警设置(&W)"
  CXPButton* SubdivideButton;  // 1052 "权限细分(&P)"
  CXPButton* RefreshButton;    // 1042, hidden
  QLabel* Note;                // 1026

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The selected operator's id (-1 without one).
  int32_t SelectedOperator() const;
  // Before the buttons that need operators: false after telling the operator there are none.
  bool OperatorsExist();
  // The tree's pictures from the model.
  void ShowTicks();
  // Stores the rows through SetPurview, reloads and logs.
  void StoreFineRights(IShowTitle& title, const std::string& rows, int32_t flag);
  void SubdivideGroup(int groupIndex);
  void SubdivideModule(int moduleIndex);

  RightsTree rights_;
  std::vector<QTreeWidgetItem*> treeItems_;
};

}  // namespace koval::client
