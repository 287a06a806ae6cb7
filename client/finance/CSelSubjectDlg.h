#pragma once
// The accounting-subject chooser (选择会计科目): the view of SelSubjectModel, a tree of the
// finance program's subjects from which OK takes one detail subject.
#include <QDialog>

#include "client/finance/SelSubjectModel.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace koval::client {

class CXPButton;

class CSelSubjectDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CSelSubjectDlg(int32_t mode, QWidget* parent = nullptr);

  int DoModal();
  void OnInitDialog();
  void OnOK();

  SelSubjectModel& Model() { return model_; }
  // The subject node an item shows.
  const SubjectNode* NodeOf(QTreeWidgetItem* item) const;

  QTreeWidget* Tree;        // 1000
  CXPButton* OkButton;      // 1 "确定(&O)"
  CXPButton* CancelButton;  // 2 "取消(&C)"

 private:
  SelSubjectModel model_;
};

}  // namespace koval::client
