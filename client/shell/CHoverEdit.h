#pragma once
// An edit field whose frame follows the mouse: a plain box while the mouse is over it, a flat
// sunken edge otherwise. Kept for dialogs that want it; the shell's own windows use CFlatEdit.
#include <QLineEdit>

namespace koval::client {

class CHoverEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit CHoverEdit(QWidget* parent = nullptr);

  bool Hovered() const { return hovered_; }

  // How the frame is drawn: a box in the frame colour while hovered, else a sunken flat edge.
  enum class Frame { Box, SunkenFlat };
  Frame FrameNow() const { return hovered_ ? Frame::Box : Frame::SunkenFlat; }

 protected:
  // The mouse came in or went out: the frame is drawn again.
  virtual void HoverEntered();
  virtual void HoverLeft();

  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  bool hovered_ = false;
};

}  // namespace koval::client
