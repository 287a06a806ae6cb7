#pragma once
// The main frame of the client: the "系统" menu and the module menus, the main and navigation
// toolbars, a status bar with a one-second clock, the window title that names the session, the
// close guard, and the end of the session when the window goes. Its commands are routed by the
// main view, which takes them from CommandAction.
#include <QDateTime>
#include <QMainWindow>
#include <QTimer>
#include <map>
#include <string>
#include <vector>

#include "client/shell/CTradedeskDoc.h"

class QLabel;
class QToolBar;

namespace koval::client {

class AltKeys;

class CTradedeskView;

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  CMainFrame();
  ~CMainFrame() override;

  // The frame's bars, clock, document, view and splash; false when a bar cannot be made.
  bool OnCreate();
  void OnTimer();
  // The title from the session row, at every paint of the frame.
  void OnPaint();
  // True when the program may close: the design platform does not run, no bill is being
  // edited, and the operator confirms.
  bool OnClose();
  void OnAbout();

  QAction* CommandAction(int commandId) const;
  // Every command of the frame's menus and toolbars.
  std::vector<int> CommandIds() const;
  // Ends the program without asking: the exit command has asked already.
  void DestroyWindow();
  CTradedeskView* View() const { return view_; }
  CTradedeskDoc& Document() { return document_; }

  // "2005-9-30  8:05:03": minutes and seconds in two digits, else no leading zeros; two blanks
  // between date and time.
  static QString ClockText(const QDateTime& now);
  static QString TitleText(const QString& ztName, const QString& userName,
                           const QString& loginDate);
  // Why the program may not close in this edit state, or null.
  static const char* CloseRefusal(int editState);

  QMenu* SystemMenu = nullptr;
  QToolBar* MainToolBar = nullptr;
  QToolBar* NavigationToolBar = nullptr;
  QLabel* ClockPane = nullptr;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void OnDestroy();
  void CreateSystemMenu();
  void CreateToolBars();
  QAction* AddCommand(int commandId, const QString& text, const QString& prompt);
  void ShrinkAway();
  void LoadBarState();
  void SaveBarState();

  // The keys the tools' tips promise; a child of the frame.
  AltKeys* keys_;
  std::map<int, QAction*> commands_;
  CTradedeskDoc document_;
  CTradedeskView* view_ = nullptr;
  QTimer clock_;
  bool titlePending_ = false;
  bool titleFailureTold_ = false;
  bool destroying_ = false;
};

}  // namespace koval::client
