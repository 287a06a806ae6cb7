#pragma once
// One page of the alarm window: the alarm rows of one table in a grid built from the table's
// definition and filled from its stored tree query. A click on a row puts the marker "★" in its
// first column.
#include <QWidget>

#include "client/shell/WarnPageModel.h"

namespace koval::client {

class CTamselGrid;

class CWarnPage1Dlg : public QWidget {
  Q_OBJECT

 public:
  explicit CWarnPage1Dlg(int32_t tableId, QWidget* parent = nullptr);

  // Builds the grid and loads the rows (the page's creation).
  void OnInitDialog();
  void FillGrid();
  void LoadRows();
  void OnGridRowColChange();

  int32_t TableId() const { return tableId_; }
  const WarnPageModel& Model() const { return model_; }
  CTamselGrid* Grid;  // control 1007

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void ShowModel();

  int32_t tableId_;
  AppSession session_;
  WarnPageModel model_{session_};
};

}  // namespace koval::client
