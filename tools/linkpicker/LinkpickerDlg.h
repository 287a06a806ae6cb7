#pragma once
// The connection tool's dialog, the view of LinkpickerModel: the database provider and the
// network library every server's connection uses, written to ConnectData.ini by "写文件".
#include <QDialog>

#include "tools/linkpicker/LinkpickerModel.h"

class QComboBox;
class QPushButton;

namespace koval::linkpicker {

class LinkpickerDlg : public QDialog {
  Q_OBJECT

 public:
  explicit LinkpickerDlg(QWidget* parent = nullptr);

  // "写文件": writes the file; the dialog stays open.
  void OnOK();

  LinkpickerModel& Model() { return model_; }

  QComboBox* ProviderCombo;   // 1001
  QComboBox* LibraryCombo;    // 1002
  QPushButton* WriteButton;   // 1 "写文件"
  QPushButton* CancelButton;  // 2 "取消"

 private:
  LinkpickerModel model_;
};

}  // namespace koval::linkpicker
