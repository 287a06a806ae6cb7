#pragma once
// The print dialog "打印" that every print job runs. It owns one drawer of each kind, chooses one
// for the job, hosts the preview window and offers the preview's commands: the printer's paper,
// the style sheet of the layout, the setup access dialog, printing, whole-page view, previous
// and next page, zoom and leaving; a status line shows the hint of the control under the
// pointer. A job without preview never shows the dialog: it asks for the page range, prints and
// ends. Every print run of a bill job marks the bill as printed through Billcore.
#include <QDialog>
#include <map>
#include <memory>
#include <string>

#include "print/CDrawAccountBook1.h"
#include "print/CDrawAccountBook2.h"
#include "print/CDrawAccountBook31.h"
#include "print/CDrawAccountBook4.h"
#include "print/CDrawAccountBook5.h"
#include "print/CDrawAccountBook6.h"
#include "print/PrintJob.h"
#include "print/StyleSheetExchange.h"

class QComboBox;
class QPushButton;

namespace koval::pressroom {

class CColorStatic;
class CPage4;
class CPrintWnd;
class CPropertyPage1;
class CPropertyPage3;
class CPropertyPage4;

class CPrint3Dlg : public QDialog {
  Q_OBJECT

 public:
  enum ControlId {
    kPageSetup = 1000,
    kStyleSheet = 1001,
    kSetupAccess = 1002,
    kStartPrint = 1003,
    kWholePage = 1004,
    kPreviousPage = 1005,
    kNextPage = 1006,
    kLeave = 1007,
    kZoom = 1008,
    kStatusLine = 1009,
    kButtonFrame = 1065,
  };

  explicit CPrint3Dlg(PrintJob& job);
  ~CPrint3Dlg() override;

  // Runs the job: a preview job shows the dialog until it is left; any other prints at once.
  int DoModal();

  // Set by the job method before the dialog runs.
  std::string m_strSettingsPath;
  int m_nMode = 0;

  CDrawAccountBook1 m_draw1;
  CDrawAccountBook2 m_draw2;
  CDrawAccountBook31 m_draw31;
  CDrawAccountBook4 m_draw4;
  CDrawAccountBook5 m_draw5;
  CDrawAccountBook6 m_draw6;
  CDraw* m_pDraw = nullptr;
  CPrintWnd* m_pPrintWnd = nullptr;

  // The setting pages keep their values between openings of the style sheet.
  std::unique_ptr<CPropertyPage1> m_page1;
  std::unique_ptr<CPropertyPage4> m_page4;
  std::unique_ptr<CPropertyPage3> m_page3;
  std::unique_ptr<CPage4> m_pagePositions;
  StyleSheetExchange::Widths m_columnWidths{};

  QWidget* Control(int id) const;
  QString StatusText() const;

  // The commands.
  void OnPageSetup();
  void OnStyleSheet();
  void OnSetupAccess();
  void OnStartPrint();
  void OnWholePage();
  void OnPreviousPage();
  void OnNextPage();
  void OnLeave();
  void OnZoom(int index);
  void OnStatusText(int controlId);
  void OnSetupAccessButton(int buttonId);

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void BuildControls();
  void ConnectControls();
  bool OnInitDialog();
  void ChooseDrawer();
  void LayOutButtonBar();
  void PrintDirectly();
  // Asks for the page range and prints it; false when the operator cancelled.
  bool RunPrint(bool askSetup);
  // Marks the job's bill as printed; false when Billcore could not be reached.
  bool MarkBillPrinted();
  std::string Caption() const;

  PrintJob& job_;
  std::map<int, QWidget*> controls_;
  QComboBox* zoom_ = nullptr;
  CColorStatic* status_ = nullptr;
  // The control whose hint the status line shows.
  int statusControl_ = 0;
};

}  // namespace koval::pressroom
