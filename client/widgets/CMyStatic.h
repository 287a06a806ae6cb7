#pragma once
// The link-like label of the bill window and the bill card: blue with the arrow cursor, red with
// the hand cursor while the mouse is over it.
#include <QColor>
#include <QLabel>

namespace koval::client {

class CMyStatic : public QLabel {
  Q_OBJECT

 public:
  explicit CMyStatic(QWidget* parent = nullptr);
  explicit CMyStatic(const QString& text, QWidget* parent = nullptr);

  QColor LinkColour() const { return linkColour_; }

  static const QColor kNormal;
  static const QColor kOver;

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void SetOver(bool over);

  QColor linkColour_ = kNormal;
};

}  // namespace koval::client
