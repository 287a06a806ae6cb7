#pragma once
// The modal dialogs the administration windows open: a caption, the dialogs' own background, and
// their initialisation when they are first shown, after the caller has set them up.
#include <QColor>
#include <QDialog>
#include <initializer_list>

class QPushButton;

namespace koval::client {

class AdminDialog : public QDialog {
  Q_OBJECT

 public:
  AdminDialog(const QString& caption, QWidget* parent);

  virtual void OnInitDialog() = 0;

  static const QColor kBackground;  // RGB(212, 208, 220)

 protected:
  void showEvent(QShowEvent* event) override;
  // A grid dialog's places: the grid fills the dialog but for 20 pixels left and right, 30 above
  // and 80 below, framed 10 pixels around (15 from the top); the buttons in a row under it.
  void PlaceGrid(QWidget& grid, QWidget& frame, std::initializer_list<QPushButton*> buttons);

 private:
  bool initialised_ = false;
};

}  // namespace koval::client
