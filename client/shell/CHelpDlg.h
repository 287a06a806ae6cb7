#pragma once
// A captionless notice window with one picture; a click on the picture closes it.
#include <QDialog>

class QLabel;

namespace koval::client {

class CHelpDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CHelpDlg(QWidget* parent = nullptr);

  QLabel* Picture;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace koval::client
