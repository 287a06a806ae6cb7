#pragma once
// "产品名称及型号", the client's modal item chooser: the category tree of one coded tree table
// with its detail items, above a list filled from filter edits. The caller sets the inputs, runs
// the dialog and reads the outputs when it answers QDialog::Accepted:
//
//   CPmcTreeDlg picker(this);
//   picker.m_nTableID = sourceTable;           // the lookup field's source table
//   picker.m_nShowTableID = billTable;         // the calling table (its node filter)
//   if (picker.exec() == QDialog::Accepted) use(picker.m_strName, picker.m_nID);
//
// With m_bMulti 1 the operator ticks several items (m_arrIDs, m_arrNames); with m_nBomTableID
// as well, 产品组成 hands back the components of one ticked product (m_bBom 1, m_arrQuantities).
// The data side (rows, filters, list, choice rules, server calls) is master::PickerModel; the
// dialog opens on the tree's first level alone and has the rest read once a branch is opened, a
// filter typed or a choice made; it makes the tree's items a level at a time, as branches open,
// and fills the list a page at a time, as it is scrolled, so a large catalogue opens and filters
// without delay.
#include <QDialog>
#include <QIcon>
#include <QList>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "client/master/PickerModel.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QTreeWidgetItem;

namespace koval::client {

class CFlatEdit;
class CMyListCtrl;
class CMytree;
class CXPButton;

class CPmcTreeDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CPmcTreeDlg(QWidget* parent = nullptr);
  ~CPmcTreeDlg() override;

  int exec() override;

  // Inputs.
  int32_t m_nTableID = 0;
  int32_t m_nShowTableID = 0;
  int32_t m_bMulti = 0;
  int32_t m_nBomTableID = 0;
  // With m_bMulti 1, the items (ids as m_arrIDs answers them) ticked as the picker opens.
  std::vector<int32_t> m_arrTicked;

  // Outputs after QDialog::Accepted.
  std::string m_strName;
  int32_t m_nID = 0;
  int32_t m_bDetail = 0;
  std::vector<int32_t> m_arrIDs;
  std::vector<std::string> m_arrNames;
  std::vector<std::string> m_arrQuantities;
  int32_t m_bBom = 0;

  // Handlers.
  void OnInitDialog();
  void LoadTree();
  void SetFilterLabels();
  void InitListColumns();
  void OnChooseTree();
  void OnChooseList();
  void OnComposition();
  void OnCollapse();
  void OnExpand();
  void OnSelectAll();
  void OnClearAll();
  void OnInvert();
  void OnTreeSelChanged();
  void OnTreeLButtonUp(QPoint point);
  void OnTreeRButtonDown(QPoint point);
  void OnListClick();
  void OnFilterChange(int kind);
  void FillList();
  void OnOK() {}

  // The tree's items by the model's item index (0 the root), and the other way round; null for
  // an item whose branch has not been opened yet.
  QTreeWidgetItem* TreeItem(int item) const;
  int ItemIndex(const QTreeWidgetItem* item) const;
  const master::PickerModel& Model() const { return model_; }
  master::PickerModel& Model() { return model_; }
  // The list rows a page holds.
  static constexpr int kListPage = 200;

  // Working state.
  int m_hSelItem = -1;  // the selected item; -1 while nothing or the root is selected

  // Controls (ids of the template in the comments).
  std::array<CFlatEdit*, master::kFilterKinds> FilterEdits;  // by filter kind: 1002, 1003, 1008,
                                                             // 1007, 1009, 1011, 1012
  std::array<QLabel*, master::kFilterKinds> FilterLabels;    // "编码：", 1046, 1025, 1026, 1027,
                                                             // 1028, 1029
  QCheckBox* CompoundCheck;                                  // 1055
  CMytree* m_tree;                                           // 1000
  CMyListCtrl* m_list;                                       // 1063
  CXPButton* CollapseButton;                                 // 1016
  CXPButton* ExpandButton;                                   // 1017
  CXPButton* ChooseTreeButton;                               // 1004
  CXPButton* CompositionButton;                              // 1006
  CXPButton* SelectAllButton;                                // 1014
  CXPButton* ClearAllButton;                                 // 1015
  CXPButton* InvertButton;                                   // 1013
  CXPButton* ChooseListButton;                               // 1018
  CXPButton* ExitButton;                                     // 1005

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void CreateControls();
  void ConnectSignals();
  void ShowTreePicture(int item);
  bool TreeShowsPictures() const;
  // The 16 pixels in front of the item's text, on its line.
  bool OnPicture(QTreeWidgetItem* item, QPoint point) const;
  // The item's widget, made with its ancestors' when their branches were never opened.
  QTreeWidgetItem* Materialize(int item);
  // The widgets of the item's children.
  void MakeChildren(int item);
  // The item shown: its ancestors opened, the item selected.
  void SelectTreeItem(int item);
  // The widgets of the root and the first level, as the model has them.
  void MakeTree();
  // Every level read before something looks beyond the first. False when the first level was
  // made again (the whole tree's is another): the item that was current is current again.
  bool WholeTree();
  // The first-level item of the node; -1 when there is none.
  int FirstLevelNode(int32_t id) const;
  void OnItemExpanded(QTreeWidgetItem* widget);
  void Tell(master::PickOutcome outcome) const;
  void TakeResult(const master::PickResult& result);
  // The list's rows up to `count` (a page more as it is scrolled down), pictures as the model
  // has them.
  void ShowList(int count);
  void ShowListPictures();

  master::PickerModel model_;
  std::vector<QTreeWidgetItem*> treeItems_;
  std::vector<bool> childrenMade_;
  QList<QIcon> pictures_;
  bool initialised_ = false;
};

}  // namespace koval::client
