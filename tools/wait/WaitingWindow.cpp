/*
 * Builds a small frameless window, a centred text above a busy bar, that stays on top and does not
 * take the focus when shown.
 */
#include "tools/wait/WaitingWindow.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace koval::wait {

WaitingWindow::WaitingWindow(const QString& text)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setWindowTitle(QStringLiteral("等待"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(236, 240, 252));
  setPalette(colours);

  auto* label = new QLabel(text, this);
  // The name lets the label be found among the window's children.
  label->setObjectName(QStringLiteral("WaitingText"));
  label->setAlignment(Qt::AlignCenter);
  QFont font = label->font();
  font.setPointSize(font.pointSize() + 3);
  label->setFont(font);
  auto* busy = new QProgressBar(this);
  // An equal minimum and maximum put the bar in its busy state, for work of unknown length.
  busy->setRange(0, 0);
  busy->setTextVisible(false);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 18, 24, 18);
  layout->addWidget(label);
  layout->addWidget(busy);
  setMinimumWidth(260);
}

}  // namespace koval::wait
