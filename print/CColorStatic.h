#pragma once
// A static text that paints its text in its own colour. Its background colour and brush exist
// for the control-colour exchange but do not show in Pressroom's dialogs, whose own background
// is seen behind it.
#include <QBrush>
#include <QLabel>
#include <cstdint>

class QPainter;

namespace koval::pressroom {

class CColorStatic : public QLabel {
  Q_OBJECT

 public:
  explicit CColorStatic(QWidget* parent = nullptr);

  // Neither setter repaints; the next paint shows the change.
  CColorStatic& SetBkColor(uint32_t colourRef);
  CColorStatic& SetTextColor(uint32_t colourRef);
  // Sets the text background and text colours on the painter and answers the brush made when
  // the control was built.
  const QBrush& CtlColor(QPainter& painter) const;

  uint32_t m_crText = 0x000000;
  uint32_t m_crBk = 0xC0C0C0;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QBrush m_brBk;
};

}  // namespace koval::pressroom
