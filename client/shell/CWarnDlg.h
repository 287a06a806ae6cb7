#pragma once
// The alarm window of a session's start: one tab per alarm table of theApp's alarm lists, each a
// CWarnPage1Dlg with that table's alarm rows, under a white band titled "报   警" with a blinking
// alarm sign. Enter does not close it; Esc and the close box do.
#include <QDialog>
#include <QTimer>
#include <vector>

class QLabel;
class QTabWidget;

namespace koval::client {

class CWarnPage1Dlg;

class CWarnDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CWarnDlg(QWidget* parent = nullptr);

  // Builds the tabs and pages from theApp's alarm lists and starts the blinking.
  void OnInitDialog();
  // The blinking alarm sign: the two pictures take turns.
  void OnTimer();
  // Enter does nothing.
  void accept() override {}

  QTabWidget* Tabs;      // control 1081
  QLabel* LeftPicture;   // 1059: its height sets the title band
  QLabel* RightPicture;  // 1119
  QLabel* SignOn;        // 1127
  QLabel* SignOff;       // 1128
  std::vector<CWarnPage1Dlg*> Pages;
  QTimer BlinkTimer;

  static constexpr int kBlinkMs = 100;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace koval::client
