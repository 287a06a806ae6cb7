#pragma once
// The page-range dialog shown just before pages go to the printer: which pages (all, the page
// now shown, or a from-to range), how many copies, and, for a job printed without preview, which
// of the two stored page setups to print with. It only collects the values; the opener reads
// them after OK. While the pointer moves over it, it tells the notification window which control
// is under it (StatusTextEvent).
#include <QDialog>
#include <map>
#include <string>

#include "print/PrintJob.h"

class QButtonGroup;
class QGroupBox;
class QSpinBox;

namespace koval::pressroom {

class CBeginPrint : public QDialog {
  Q_OBJECT

 public:
  // Control ids, as the print dialog's hints know them.
  enum ControlId {
    kOk = 1,
    kCancel = 2,
    kAllPagesRadio = 1010,
    kCurrentPageRadio = 1011,
    kFromField = 1013,
    kToField = 1014,
    kCopiesField = 1017,
    kRangeRadio = 1019,
    kSecondSetupRadio = 14017,
    kFirstSetupRadio = 14018,
    kSetupGroup = 14019,
  };

  explicit CBeginPrint(const PrintJob& job, QWidget* parent = nullptr);

  // Set by the opener before the dialog runs.
  int m_nPageCount = 0;
  QObject* m_pNotifyWnd = nullptr;
  std::string m_strTitle;  // the current drawer's title, the captions of its messages

  // Read by the opener after OK.
  int m_nCopies = 0;
  int m_nFromPage = 0;
  int m_nToPage = 0;
  int m_nRange = -1;
  int m_nPageSetup = 0;

  QWidget* Control(int id) const;

  void OnInitDialog();
  void OnKillFocusFrom();
  void OnKillFocusTo();
  void OnAllPages();
  void OnCurrentPage();
  void OnPageRange();
  void OnSetCursor(int controlId);
  void EnableRangeControls(bool enable);

 public slots:
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void ConnectControls();
  void UpdateData(bool save);
  // Shows the range message and gives the focus back; false when the page is refused.
  bool CheckPageField(int page, int fieldId);

  const PrintJob& job_;
  std::map<int, QWidget*> controls_;
  QSpinBox* from_ = nullptr;
  QSpinBox* to_ = nullptr;
  QSpinBox* copies_ = nullptr;
  QButtonGroup* rangeGroup_ = nullptr;
  QButtonGroup* setupGroup_ = nullptr;
  QGroupBox* setupBox_ = nullptr;
  bool initialised_ = false;
  bool checking_ = false;
  int refusedField_ = 0;
};

}  // namespace koval::pressroom
