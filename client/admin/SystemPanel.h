#pragma once
// The look every administration window that the main view hosts shares: a borderless panel on a
// light grey ground, a white band across the top with the banner pictures in its corners and the
// window's title centred in it. Enter and Escape leave the panel alone.
#include <QColor>
#include <QString>
#include <initializer_list>
#include <utility>

#include "client/shell/CModuleWindow.h"

class QLabel;

namespace koval::client {

class SystemPanel : public CModuleWindow {
  Q_OBJECT

 public:
  SystemPanel(const QString& title, QWidget* parent);

  const QString& Title() const { return title_; }

  static constexpr int kBannerWidth = 200;
  static constexpr int kBannerHeight = 50;
  static const QColor kBackground;  // RGB(240, 236, 240)
  // The title's font: 楷体_GB2312, 30 pixels, weight 600, italic.
  // Where the title is centred: the client width, 5 to 35 pixels below the top.
  QRect TitleRect() const;
  // The top-right banner picture's place.
  QRect RightBannerRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  // The note under the panel's list or fields, drawn in blue.
  QLabel* MakeNote(const QString& text);
  // A list panel's places: the grid fills the panel but for 20 pixels left, 80 above, 150 right
  // and 40 below, framed 10 pixels around (60 from the top); the buttons, 85 by 20, stand 20
  // pixels right of the frame at the given heights. Answers the frame's place.
  QRect PlaceList(QWidget& grid, QWidget& frame,
                  std::initializer_list<std::pair<QWidget*, int>> buttons);

 private:
  QString title_;
};

// The routed commands the administration windows answer, from the main toolbar or from the
// view's context menu.
enum class PanelCommand { Other, Print, Preview, Refresh, Export };
PanelCommand PanelCommandOf(int commandId);

}  // namespace koval::client
