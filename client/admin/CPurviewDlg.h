#pragma once
// The rights window (权限设置): the view of PurviewModel. An operator is picked in the combo box,
// every right of the account set shows as a tree of tick boxes, and the buttons start editing,
// store the ticks, subdivide fine rights and open the operators, alarm and console dialogs.
#include <vector>

#include "client/admin/PurviewModel.h"
#include "client/admin/SystemPanel.h"

class QLabel;
class QTreeWidgetItem;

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
  void OnTreeLButtonUp(const QPoint& point);
  void OnTreeRButtonDown(const QPoint& point);
  void OnSaveRights();
  void OnModifyRights();
  void OnOperators();
  void OnMainConsole();
  void OnAlarmSettings();
  void OnRefresh();
  void OnSubdivideRights();

  PurviewModel& Model() { return model_; }
  // The tree item of a model item, and back.
  QTreeWidgetItem* TreeItem(int index) const;
  int ModelIndex(QTreeWidgetItem* item) const;

  CMycombobox* OperatorBox;    // 1000
  TickTree* RightsTreeView;    // 1049
  CXPButton* OperatorsButton;  // 1048 "操作员设置(&U)"
  CXPButton* ModifyButton;     // 1047 "修改权限(&G)"
  CXPButton* SaveButton;       // 1046 "确    认(&O)"
  CXPButton* ConsoleButton;    // 1050 "主控台设置(&M)"
  CXPButton* AlarmButton;      // 1051 "报警设置(&W)"
  CXPButton* SubdivideButton;  // 1052 "权限细分(&F)"
  CXPButton* RefreshButton;    // 1042, hidden
  QLabel* Note;                // 1026

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The tree anew from the model, and its tick pictures.
  void ShowTree();
  void ShowTicks();

  AppSession session_;
  PurviewModel model_{session_};
  std::vector<QTreeWidgetItem*> treeItems_;
};

}  // namespace koval::client
