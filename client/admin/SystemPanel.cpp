/*
 * Paints the band, banners and title that the administration panels share, places their list,
 * frame and buttons, and sorts command ids into panel commands. Painting works from the current
 * width, so the title and the right banner follow a resize. PlaceList sets fixed places from the
 * size at the moment of the call, so it has to run again after the panel's size changes.
 */
#include "client/admin/SystemPanel.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

#include "client/shell/CommandIds.h"
#include "client/widgets/DialogLook.h"
#include "client/widgets/TitleBand.h"

namespace koval::client {

const QColor SystemPanel::kBackground(240, 236, 240);

namespace {

// The banner pictures: a soft blue sweep, towards the title on the left and away from it on the
// right.
void DrawBanner(QPainter& painter, const QRect& place, bool fromLeft) {
  // The gradient runs along the top edge only, so each column of the banner has one colour.
  QLinearGradient sweep(place.topLeft(), place.topRight());
  const QColor deep(120, 140, 200), light(255, 255, 255);
  sweep.setColorAt(0, fromLeft ? deep : light);
  sweep.setColorAt(1, fromLeft ? light : deep);
  painter.fillRect(place, sweep);
}

}  // namespace

// A toolbar button and its context menu entry have separate ids and meet here in one command.
PanelCommand PanelCommandOf(int commandId) {
  switch (commandId) {
    case command::kPrint:
    case command::kMenuPrint:
      return PanelCommand::Print;
    case command::kPreview:
    case command::kMenuPreview:
      return PanelCommand::Preview;
    case command::kRefresh:
    case command::kMenuRefresh:
      return PanelCommand::Refresh;
    case command::kExport:
      return PanelCommand::Export;
    default:
      return PanelCommand::Other;
  }
}

SystemPanel::SystemPanel(const QString& title, QWidget* parent)
    : CModuleWindow(parent), title_(title) {
  SetDialogBackground(*this, kBackground);
}

QRect SystemPanel::TitleRect() const {
  return QRect(0, 5, width(), 30);
}

QRect SystemPanel::RightBannerRect() const {
  return QRect(width() - kBannerWidth, 0, kBannerWidth, kBannerHeight);
}

void SystemPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The order matters: the band would cover the banners, and the title comes last because its
  // rectangle spans the whole width, banners included.
  painter.fillRect(QRect(0, 0, width(), kBannerHeight), Qt::white);
  DrawBanner(painter, QRect(0, 0, kBannerWidth, kBannerHeight), true);
  DrawBanner(painter, RightBannerRect(), false);
  painter.setFont(TitleFont());
  painter.setPen(Qt::black);
  painter.drawText(TitleRect(), Qt::AlignCenter | Qt::TextSingleLine, title_);
}

// The panel is the label's parent and deletes it; the caller still has to place it.
QLabel* SystemPanel::MakeNote(const QString& text) {
  auto* note = new QLabel(text, this);
  QPalette colours = note->palette();
  colours.setColor(QPalette::WindowText, Qt::blue);
  note->setPalette(colours);
  return note;
}

QRect SystemPanel::PlaceList(QWidget& grid, QWidget& frame,
                             std::initializer_list<std::pair<QWidget*, int>> buttons) {
  // In a panel of 800 by 600 the grid takes x 20 to 649 and y 80 to 559, the frame x 10 to 659 and
  // y 60 to 569, and the buttons start at x 679.
  const QRect place = rect().adjusted(20, 80, -150, -40);
  grid.setGeometry(place);
  const QRect framed(QPoint(place.left() - 10, 60), place.bottomRight() + QPoint(10, 10));
  frame.setGeometry(framed);
  for (const auto& [button, top] : buttons) button->setGeometry(framed.right() + 20, top, 85, 20);
  return framed;
}

}  // namespace koval::client
