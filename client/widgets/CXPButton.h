#pragma once
// The push button of the client's dialogs: a rounded black outline around a vertical gradient,
// white at the top and darker below, with an orange frame while the mouse rests on it.
#include <QColor>
#include <QPushButton>

namespace koval::client {

class CXPButton : public QPushButton {
  Q_OBJECT

 public:
  explicit CXPButton(QWidget* parent = nullptr);
  explicit CXPButton(const QString& text, QWidget* parent = nullptr);

  // Colour i (0 to 63) of the gradient in the button's state.
  static QColor GradientColour(int i, bool hover, bool focus);
  // The colour index of pixel row y (counted like the inner rectangle's top, which is the edge
  // size) for an inner rectangle `innerHeight` rows high: y × 63 / height, at most 63.
  static int GradientIndex(int y, int innerHeight);
  // The system's edge size, by which the inner rectangle lies inside the outline.
  static constexpr int kEdge = 2;

  bool hovered() const { return hover_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void DrawItem(QPainter& painter);

  bool hover_ = false;
};

}  // namespace koval::client
