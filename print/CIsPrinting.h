#pragma once
// The dialog shown while a print run goes to the printer ("正在打印中"). Its cancel button asks
// its owner, the print dialog, to stop the run (CancelPrintEvent), then closes. While it shows,
// the other windows take no input, so nothing but the cancel reaches the print dialog during
// the run.
#include <QDialog>

namespace koval::pressroom {

class CIsPrinting : public QDialog {
  Q_OBJECT

 public:
  CIsPrinting();

  QObject* m_pOwner = nullptr;

  QWidget* CancelButton() const { return cancel_; }

 public slots:
  void reject() override;

 private:
  QWidget* cancel_ = nullptr;
};

}  // namespace koval::pressroom
