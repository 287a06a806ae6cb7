/*
 * Shows the alarm tables in a dialog, one tab page for each, under a title band with a blinking
 * warning sign. The constructor builds the band and the empty tabs, then calls OnInitDialog, which
 * fills the tabs from the alarm lists in theApp and starts the timer. Each tick swaps two labels
 * lying side by side in the band, while paintEvent draws the title behind them.
 */
#include "client/shell/CWarnDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include "client/shell/CTradedeskApp.h"
#include "client/shell/CWarnPage1Dlg.h"
#include "client/widgets/CTamselGrid.h"
#include "client/widgets/FieldLabel.h"
#include "client/widgets/TitleBand.h"

namespace koval::client {
namespace {

const QColor kWindowBack(240, 236, 240);
constexpr int kBandHeight = 40;

// The parent owns the label. The fixed height also sets the height of the title band, which
// paintEvent takes from LeftPicture.
QLabel* Picture(QWidget* parent, const QPixmap& pixmap) {
  auto* label = new QLabel(parent);
  label->setPixmap(pixmap);
  label->setFixedHeight(kBandHeight);
  return label;
}

}  // namespace

CWarnDlg::CWarnDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("报警"));
  resize(620, 425);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, kWindowBack);
  setPalette(colours);
  setAutoFillBackground(true);

  const QIcon sign = style()->standardIcon(QStyle::SP_MessageBoxWarning);
  LeftPicture = Picture(this, style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32));
  RightPicture = Picture(this, style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(32));
  SignOn = Picture(this, sign.pixmap(32));
  SignOff = Picture(this, sign.pixmap(32, QIcon::Disabled));
  // Just one of the two signs may show at a time, and OnTimer keeps it so by reading SignOn alone.
  SignOff->hide();
  Tabs = new QTabWidget(this);

  auto* band = new QHBoxLayout;
  band->addWidget(LeftPicture);
  band->addStretch();
  band->addWidget(SignOn);
  band->addWidget(SignOff);
  band->addStretch();
  band->addWidget(RightPicture);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(band);
  layout->addWidget(Tabs, 1);

  connect(&BlinkTimer, &QTimer::timeout, this, &CWarnDlg::OnTimer);
  OnInitDialog();
}

void CWarnDlg::OnInitDialog() {
  // The ids, names and header flags are parallel lists under one index, so the other two must be
  // at least as long as the ids.
  const size_t count = theApp.AlarmTableIds.size();
  for (size_t i = 0; i < count; ++i) {
    // The page's grid reads the table's doubled head from here while it is built.
    theApp.TwoHeaderRows = theApp.AlarmTwoHeaderRows[i];
    auto* page = new CWarnPage1Dlg(theApp.AlarmTableIds[i], Tabs);
    Tabs->addTab(page, QString::fromStdString(theApp.AlarmTableNames[i]));
    NameList(*page->Grid, windowTitle(), QString::fromStdString(theApp.AlarmTableNames[i]));
    page->OnInitDialog();
    Pages.push_back(page);
  }
  // With no alarm tables the dialog keeps an empty tab area, and the sign still blinks.
  if (!Pages.empty()) {
    Tabs->setCurrentIndex(0);
    Pages[0]->setFocus();
  }
  BlinkTimer.start(kBlinkMs);
}

void CWarnDlg::OnTimer() {
  // isVisibleTo ignores whether the dialog itself is shown; isVisible would be false for both
  // signs while it is hidden. If SignOn is showing, on is true, so SignOn goes and SignOff comes.
  const bool on = SignOn->isVisibleTo(this);
  SignOn->setVisible(!on);
  SignOff->setVisible(on);
}

void CWarnDlg::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter painter(this);
  PaintTitleBand(painter, width(), LeftPicture->height(), QStringLiteral("报   警"));
}

}  // namespace koval::client
