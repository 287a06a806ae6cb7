#pragma once
// The document list of the cell-report window, the view of SearchModel: every stored document
// of a table with its number, date and maker; OK (or a double click) gives the chosen row's
// number.
#include <QDialog>
#include <cstdint>

#include "addins/gridbook/SearchModel.h"

class QTreeWidget;

namespace koval::client {
class CXPButton;
}

namespace koval::gridbook {

class SearchDlg : public QDialog {
  Q_OBJECT

 public:
  SearchDlg(int32_t tableId, QWidget* parent = nullptr);

  // Closes with OK when a row is chosen; tells the operator to choose one otherwise.
  void OnOK();

  SearchModel& Model() { return model_; }

  int32_t SelectedNumber = 0;  // the result after OK
  QTreeWidget* List;           // 1013
  client::CXPButton* OkButton;
  client::CXPButton* CancelButton;

 private:
  SearchModel model_;
};

}  // namespace koval::gridbook
